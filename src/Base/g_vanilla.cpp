/*
 * Defines the program-wide flag, which starts with vanilla demos allowed.
 */
#include "Base/g_vanilla.h"

bool VanillaDemoDisabled = false;
