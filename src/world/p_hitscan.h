// Instant-hit shots: the first line or object along the shot's slope takes
// it, leaving a puff or blood.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

// Fires along the angle and slope within the range; the object hit takes the
// damage from the shooter.
void P_FireHitscan(mobj_t* shooter, angle_t angle, fixed_t range, int32_t damage, fixed_t slope);

// The script event of a shot line (flag 0x400); the scripting layer sets it.
// Nil does nothing.
extern void (*PS_EventShootLine)(mobj_t* mo, int32_t linenum, int32_t side);
