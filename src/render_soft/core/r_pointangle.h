// Angles and distances of map points seen from the view point (viewx, viewy):
// they depend on the last rendered view, so only the renderers and the
// scripts use them. The angles' offsets wrap in 32 bits, except on maps wider
// than 32767 units (LargeCoordinates), where they are exact.
#pragma once

#include "Base/d_types.h"

// The angle of the point from the view point; 0 for the view point itself.
angle_t R_PointToAngle(fixed_t x, fixed_t y);
// The distance from the view point, within the arctangent table's precision.
fixed_t R_PointToDist(fixed_t x, fixed_t y);
// The same from the point (ox, oy).
fixed_t R_PointToDistFrom(fixed_t ox, fixed_t oy, fixed_t x, fixed_t y);
// R_PointToAngle through the finer arctangent table, with a one-entry cache
// of the last offset. Main thread only.
angle_t R_ViewPointToAngleEx(fixed_t x, fixed_t y);
// Empties that cache; the view set-up calls it for every frame.
void R_ClearViewPointAngleCache();
