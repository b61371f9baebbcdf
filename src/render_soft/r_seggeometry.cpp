#include "render_soft/r_seggeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Base/m_fixed.h"
#include "render_soft/core/r_view.h"
#include "world/p_level.h"

namespace {

// Differences wrap in 32 bits, as the coordinates were subtracted, except on
// maps wider than 32767 units (LargeCoordinates), where they are exact.
long double Diff(fixed_t a, fixed_t b) {
  if (LargeCoordinates) return static_cast<long double>(int64_t{a} - b);
  return static_cast<long double>(M_AddWrap(a, -b));
}

// A distance in 32 bits: wrapped as it always was, or on large maps held at
// the farthest 32 bits hold.
fixed_t Distance32(int64_t v) {
  if (LargeCoordinates) return static_cast<fixed_t>(std::min<int64_t>(v, INT32_MAX));
  return M_Low32(v);
}

int64_t AbsTimesInvLength(long double v, const seg_t* seg) {
  return M_RoundExtended(std::fabs(v * static_cast<long double>(seg->invlength)));
}

}  // namespace

void R_PrecalcSegLengths() {
  for (int32_t i = 0; i < NumSegs; i++) {
    seg_t& seg = Segs[i];
    const long double dx = Diff(seg.Vertex2->x, seg.Vertex1->x);
    const long double dy = Diff(seg.Vertex2->y, seg.Vertex1->y);
    const double length = static_cast<double>(std::sqrt(dx * dx + dy * dy));
    seg.length = M_Low32(M_RoundExtended(static_cast<long double>(length) / 65536.0L));
    seg.invlength = static_cast<double>(1.0L / static_cast<long double>(length));
  }
}

fixed_t R_SegDistanceFromView(const seg_t* seg) {
  const vertex_t& v1 = *seg->Vertex1;
  const vertex_t& v2 = *seg->Vertex2;
  if (v1.y == v2.y) return Distance32(static_cast<int64_t>(std::fabs(Diff(viewy, v1.y))));
  if (v1.x == v2.x) return Distance32(static_cast<int64_t>(std::fabs(Diff(viewx, v1.x))));
  const long double dx = Diff(v2.x, v1.x), dy = Diff(v2.y, v1.y);
  const long double vx = Diff(viewx, v1.x), vy = Diff(viewy, v1.y);
  return Distance32(AbsTimesInvLength(dy * vx - dx * vy, seg));
}

fixed_t R_SegOffsetFromView(const seg_t* seg) {
  const vertex_t& v1 = *seg->Vertex1;
  const vertex_t& v2 = *seg->Vertex2;
  const long double dx = Diff(v2.x, v1.x), dy = Diff(v2.y, v1.y);
  const long double vx = Diff(viewx, v1.x), vy = Diff(viewy, v1.y);
  return M_Low32(AbsTimesInvLength(dx * vx + dy * vy, seg));
}
