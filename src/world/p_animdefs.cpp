#include "world/p_animdefs.h"

void P_UpdateAnimDefs() {}
