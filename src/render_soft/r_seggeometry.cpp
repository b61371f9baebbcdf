#include "render_soft/r_seggeometry.h"

#include <cmath>
#include <cstdlib>

#include "Base/m_fixed.h"
#include "render_soft/core/r_view.h"
#include "world/p_level.h"

namespace {

// Differences wrap in 32 bits, as the coordinates were subtracted.
long double Diff(fixed_t a, fixed_t b) { return static_cast<long double>(M_AddWrap(a, -b)); }

fixed_t AbsTimesInvLength(long double v, const seg_t* seg) {
  return M_Low32(M_RoundExtended(std::fabs(v * static_cast<long double>(seg->invlength))));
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
  if (v1.y == v2.y) return M_Low32(std::llabs(int64_t{M_AddWrap(viewy, -v1.y)}));
  if (v1.x == v2.x) return M_Low32(std::llabs(int64_t{M_AddWrap(viewx, -v1.x)}));
  const long double dx = Diff(v2.x, v1.x), dy = Diff(v2.y, v1.y);
  const long double vx = Diff(viewx, v1.x), vy = Diff(viewy, v1.y);
  return AbsTimesInvLength(dy * vx - dx * vy, seg);
}

fixed_t R_SegOffsetFromView(const seg_t* seg) {
  const vertex_t& v1 = *seg->Vertex1;
  const vertex_t& v2 = *seg->Vertex2;
  const long double dx = Diff(v2.x, v1.x), dy = Diff(v2.y, v1.y);
  const long double vx = Diff(viewx, v1.x), vy = Diff(viewy, v1.y);
  return AbsTimesInvLength(dx * vx + dy * vy, seg);
}
