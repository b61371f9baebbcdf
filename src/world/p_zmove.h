// The vertical step of the map-object thinker: momentum, gravity, floating
// toward a target, ladders, bounces and landings.
#pragma once

#include "Base/d_types.h"

struct mobj_t;

// A floating monster's climb or descent per tic toward its target.
constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;

// Moves a floating object 4 units toward its target's middle height when the
// target is steeper than one in three away.
void P_FloatTowardTarget(mobj_t* mo);
