/*
 * Holds the stamp counter that the sector thing walks share.
 */
#include "world/p_thinglists.h"

uint32_t MobjVisitCount = 0;
