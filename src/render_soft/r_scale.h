// The wall scale of a view column (16.16, 1.0 for a wall faced squarely at
// the projection distance), for the range being set up.
#pragma once

#include "Base/d_types.h"

// The range's seg normal (its angle plus a quarter turn) and the view point's
// distance from its line; the upper clamp, which the range sets from its
// front sector after its end scales (0x400000 until a range sets it).
extern angle_t seg_normalangle;
extern fixed_t seg_distance;
extern fixed_t seg_scalelimit;

constexpr fixed_t MINWALLSCALE = 256;
constexpr fixed_t DEFAULTSCALELIMIT = 0x400000;

fixed_t R_ScaleFromGlobalAngle(angle_t visangle);
// overflow: the clamp was hit while precisescalefromglobalangle is on.
fixed_t R_ScaleFromGlobalAngleOverflow(angle_t visangle, bool& overflow);
// In floating point from the exact angles, with the same clamp; not rounded.
double R_PreciseScaleFromGlobalAngle(angle_t visangle);
