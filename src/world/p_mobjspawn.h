// Spawning map things as map objects.
#pragma once

#include "world/p_maprecords.h"

struct mobj_t;

// The object spawned for a map thing, or nil when none is.
mobj_t* P_SpawnMapThing(const mapthing_t& thing);
