#include "world/p_mapfixups.h"

// The marker objects are not spawned yet, so there is nothing to build from.
void P_SetupEasySlopes() {}
