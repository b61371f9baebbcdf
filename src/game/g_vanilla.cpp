/*
 * Holds one global flag, which starts out as false.
 */
#include "game/g_vanilla.h"

bool VanillaDemoDisabled = false;
