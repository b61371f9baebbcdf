// Ladder sectors, where a ship that pushes forward below the surrounding
// floors is lifted.
#pragma once

#include "Base/d_types.h"

struct mobj_t;

// The second sector flag word's ladder bit.
constexpr uint32_t SF2_LADDER = 0x1;

constexpr fixed_t LADDER_MINCLIMB = 0x18000;
constexpr fixed_t LADDER_MAXCLIMB = 0x40000;
constexpr int32_t LADDER_COUNT = 5;

// True when the player's object starts climbing: its momz becomes its xy
// speed, clamped to LADDER_MINCLIMB .. LADDER_MAXCLIMB.
bool P_CheckLadder(mobj_t* mo);
