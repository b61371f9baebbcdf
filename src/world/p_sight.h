// Line of sight between map objects: the reject table, the 3D-floor slabs in
// the way, then a walk of the BSP tree that narrows a vertical window through
// every two-sided line the trace crosses.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maputl.h"

struct mobj_t;

// 0 front, 1 back, 2 on the line (whole-unit products, exact in 64 bits).
int32_t P_DirLineSideOrOn(fixed_t x, fixed_t y, const dirline_t& line);

// Whether the looker sees the target; false when either is nil.
bool P_CheckSight(const mobj_t* looker, const mobj_t* target);
// From an eye at (x, y, z), reject table included.
bool P_CheckSightFromPoint(fixed_t x, fixed_t y, fixed_t z, const mobj_t* target);
// From (x, y) with the eye at z plus three quarters of the target's height,
// by the BSP walk alone (the chase camera).
bool P_CheckSightFromPointNoReject(fixed_t x, fixed_t y, fixed_t z, const mobj_t* target);
