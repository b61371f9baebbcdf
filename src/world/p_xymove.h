// The horizontal step of the map-object thinker: momentum applied in pieces
// short enough not to skip walls, what a blocked piece does to players,
// bouncers, missiles and monsters, and friction.
#pragma once

#include "Base/d_types.h"

struct mobj_t;

// Momentum per axis is clamped to this, and split in halves above half of it.
constexpr fixed_t MAXMOVE = 30 * FRACUNIT;
// Multiplies the momentum of an object on the ground each tic.
constexpr fixed_t FRICTION = 0xE800;
// Momentum within this much of 0 on both axes stops the object.
constexpr fixed_t STOPSPEED = 0x0FFF;

// A blocked missile vanishes into a sky above the line that lowered the
// ceiling of the failed move, else it explodes. True when it exploded.
bool P_MissileBlocked(mobj_t* mo);
// One bounce off the object's count (MF3_EX_LIMITBOUNCECONTROL); at 0 the
// floor, ceiling and wall bounce flags are gone.
void P_BounceCount(mobj_t* mo);
