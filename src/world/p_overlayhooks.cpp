/*
 * Holds the one table of overlay hooks, each nil at start.
 */
#include "world/p_overlayhooks.h"

overlayhooks_t P_OverlayHooks = {};
