// Map outlines cut to what the view sees: points relative to the view in
// eighths of a unit, the view's wedge as a quad, and their intersection
// through the polygon clipper library.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Base/d_types.h"

struct vertex_t;

struct clipperpoint_t {
  int64_t x, y;
  bool operator==(const clipperpoint_t&) const = default;
};

// (x - viewx) / 8192 and (y - viewy) / 8192, toward zero.
clipperpoint_t R_ClipperPointXY(fixed_t x, fixed_t y);
clipperpoint_t R_ClipperPoint(const vertex_t& v);

// The view's field of view from 4 to 16384 units ahead: the near points on
// the left and right edge (widened outward by the angle), then the far
// points on the right and left edge. Worked as offsets from the view, so
// that no point overflows 16.16 however far out the view stands.
std::array<clipperpoint_t, 4> R_ViewQuad(angle_t nearwidening = 0);

// The first polygon of the outline's intersection with the quad, collinear
// points kept or merged; false when there is none or the clipper fails.
bool R_ClipOutline(const std::vector<clipperpoint_t>& outline, const std::array<clipperpoint_t, 4>& quad,
                   std::vector<clipperpoint_t>& polygon, bool preservecollinear = true);
