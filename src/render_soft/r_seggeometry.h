// The floating-point geometry of segs: their lengths, stored once per level,
// and the view point's distance from a seg's line and offset along it.
#pragma once

#include "Base/d_types.h"

struct seg_t;

// length (whole units, rounded) and invlength (1 / the length in 16.16 units)
// of every seg.
void R_PrecalcSegLengths();
// Both non-negative, from viewx and viewy.
fixed_t R_SegDistanceFromView(const seg_t* seg);
fixed_t R_SegOffsetFromView(const seg_t* seg);
