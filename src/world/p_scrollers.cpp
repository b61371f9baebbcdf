/*
 * Supplies empty level-start steps, so calling them makes no thinkers.
 */
#include "world/p_scrollers.h"

void P_SpawnScrollers() {}
void P_SpawnFriction() {}
void P_SpawnPushers() {}
