#include "world/p_plats.h"

void P_ClearActivePlats() {}
