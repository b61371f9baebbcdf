/*
 * Accepts teleport effect calls for an object and changes nothing.
 */
#include "world/tz_teleporteffect.h"

void TZ_TeleportEffect(mobj_t*) {}
