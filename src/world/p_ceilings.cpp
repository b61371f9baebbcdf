#include "world/p_ceilings.h"

void P_ClearActiveCeilings() {}
