// Distances and side tests of the simulation: which side of a line or of a
// direction line a point lies on, which side a box lies on, and where two
// direction lines cross. Maps wider than 32767 units (LargeCoordinates) get
// exact 64-bit forms of the tests that would wrap.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

// Every search that visits each line or object at most once increases this
// first; a line keeps the value of its last visit in validcount.
extern int32_t checkstamp;

// A line through (x, y) along (dx, dy), all 16.16.
struct dirline_t {
  fixed_t x;
  fixed_t y;
  fixed_t dx;
  fixed_t dy;
};

// The larger of |dx|, |dy| plus half the smaller, saturated to 0x7FFFFFFF.
fixed_t P_AproxDistance(fixed_t dx, fixed_t dy);

// 0 front, 1 back.
int32_t P_PointOnLineSide(fixed_t x, fixed_t y, const line_t& line);
// 0 or 1 when the whole box lies on that side, -1 when it crosses the line.
// A slope type outside 0..3 is fatal.
int32_t P_BoxOnLineSide(const fixed_t* box, const line_t& line);
int32_t P_PointOnDirLineSide(fixed_t x, fixed_t y, const dirline_t& line);

dirline_t P_MakeDirLine(const line_t& line);

// The fraction along trace (0 at its start, 1.0 at its end) where it meets
// other; 0 for parallel lines.
fixed_t P_TraceCrossFraction(const dirline_t& trace, const dirline_t& other);
