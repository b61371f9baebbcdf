// The small objects hits and landings leave: puffs, blood and splashes, and
// the terrain under an object that chooses the splash.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

// A puff of a hitscan hit near z.
void P_SpawnPuff(fixed_t x, fixed_t y, fixed_t z);
// Blood of a hit of the given damage near z; smaller hits enter shorter
// states. The green and blue kinds draw from the newer cursor.
void P_SpawnBlood(fixed_t x, fixed_t y, fixed_t z, int32_t damage);
void P_SpawnGreenBlood(fixed_t x, fixed_t y, fixed_t z, int32_t damage);
void P_SpawnBlueBlood(fixed_t x, fixed_t y, fixed_t z, int32_t damage);

// The floor splash of an object that landed, by the terrain under it.
void P_HitFloor(mobj_t* mo);
// The terrain type of the floor or ceiling flat of the object's sector; above
// 1 is a liquid.
int32_t P_MobjFloorTerrain(const mobj_t* mo);
int32_t P_MobjCeilingTerrain(const mobj_t* mo);
