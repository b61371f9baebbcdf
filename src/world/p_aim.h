// Aiming along a line: the vertical slope toward the first object a trace
// meets.
#pragma once

#include "Base/d_types.h"

struct mobj_t;

// The object the last aim found; nil when it found none.
extern mobj_t* AimLineTarget;

// The slope toward the object found along the angle within the range, 0 when
// none is found. Finds nothing yet.
fixed_t P_AimAlongLine(mobj_t* shooter, angle_t angle, fixed_t range);
