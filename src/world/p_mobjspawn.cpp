#include "world/p_mobjspawn.h"

// Map objects do not exist yet: no thing becomes one.
mobj_t* P_SpawnMapThing(const mapthing_t&) { return nullptr; }

void P_HitFloor(mobj_t*) {}

int32_t P_MobjFloorTerrain(const mobj_t*) { return 0; }
