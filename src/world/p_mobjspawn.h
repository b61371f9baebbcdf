// Spawning map things as map objects.
#pragma once

#include "world/p_maprecords.h"

struct mobj_t;

// The object spawned for a map thing, or nil when none is.
mobj_t* P_SpawnMapThing(const mapthing_t& thing);

// The floor splash of the object by the terrain under it. Nothing yet.
void P_HitFloor(mobj_t* mo);
// The terrain type of the floor flat under the object; above 1 is a liquid.
// 0 (solid ground) until terrain types exist.
int32_t P_MobjFloorTerrain(const mobj_t* mo);
