/*
 * Cuts map outlines to the view's wedge. Points and wedge are both expressed relative to the view
 * in eighths of a unit, so the results of R_ClipperPoint and R_ViewQuad can go straight into
 * R_ClipOutline.
 */
#include "render_soft/r_clipper.h"

#include <clipper.hpp>

#include <cmath>

#include "Base/m_fixed.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "world/p_maprecords.h"

namespace {

// A full circle is 2^32 angle steps, so half of one, 2^31, is pi.
constexpr double RADIANSPERANGLE = 3.14159265358979323846 / 2147483648.0;

// A point `units` ahead along `angle`, rounded to 16.16 as an offset.
clipperpoint_t Ahead(angle_t angle, double units) {
  const double radians = static_cast<double>(angle) * RADIANSPERANGLE;
  const int64_t dx = M_RoundExtended(std::cos(radians) * units * 65536.0);
  const int64_t dy = M_RoundExtended(std::sin(radians) * units * 65536.0);
  // 8192 is an eighth of a unit in 16.16: 4 units along angle 0 give x = 32.
  return {dx / 8192, dy / 8192};
}

ClipperLib::Path ToPath(const clipperpoint_t* points, size_t count) {
  ClipperLib::Path path;
  path.reserve(count);
  for (size_t i = 0; i < count; i++) path.emplace_back(points[i].x, points[i].y);
  return path;
}

}  // namespace

clipperpoint_t R_ClipperPointXY(fixed_t x, fixed_t y) {
  // Widened before subtracting, since two far-apart 16.16 positions can differ by more than 32
  // bits hold.
  return {(int64_t{x} - viewx) / 8192, (int64_t{y} - viewy) / 8192};
}

clipperpoint_t R_ClipperPoint(const vertex_t& v) { return R_ClipperPointXY(v.x, v.y); }

std::array<clipperpoint_t, 4> R_ViewQuad(angle_t nearwidening) {
  // Half the field of view: fovangle 2048 gives 0x20000000, which is 45 degrees.
  const angle_t half = static_cast<angle_t>(fovangle) << 18;
  return {Ahead(viewangle + half + nearwidening, 4), Ahead(viewangle - half - nearwidening, 4),
          Ahead(viewangle - half, 16384), Ahead(viewangle + half, 16384)};
}

bool R_ClipOutline(const std::vector<clipperpoint_t>& outline, const std::array<clipperpoint_t, 4>& quad,
                   std::vector<clipperpoint_t>& polygon, bool preservecollinear) {
  // Emptied first, so a failed call leaves no old points behind.
  polygon.clear();
  ClipperLib::Paths solution;
  try {
    ClipperLib::Clipper clipper(preservecollinear ? ClipperLib::ioPreserveCollinear : 0);
    clipper.AddPath(ToPath(outline.data(), outline.size()), ClipperLib::ptSubject, true);
    clipper.AddPath(ToPath(quad.data(), quad.size()), ClipperLib::ptClip, true);
    // Non-zero filling accepts outlines wound in either direction.
    if (!clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
      return false;
  } catch (const ClipperLib::clipperException&) {
    return false;
  }
  if (solution.empty() || solution.front().empty()) return false;
  for (const ClipperLib::IntPoint& p : solution.front()) polygon.push_back({p.X, p.Y});
  return true;
}
