#include "render_soft/core/r_pointangle.h"

#include <cassert>
#include <thread>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_view.h"
#include "world/r_geometry.h"

namespace {

// The thread that ran the static initialisation.
const std::thread::id mainthread = std::this_thread::get_id();

struct angleexcache_t {
  fixed_t dx;
  fixed_t dy;
  angle_t angle;
};
angleexcache_t angleexcache;

fixed_t DeltaX(fixed_t x) { return M_Low32(int64_t{x} - viewx); }
fixed_t DeltaY(fixed_t y) { return M_Low32(int64_t{y} - viewy); }

// |v| in 32 bits: INT32_MIN stays itself.
fixed_t Abs32(fixed_t v) { return v < 0 ? static_cast<fixed_t>(0u - static_cast<uint32_t>(v)) : v; }

}  // namespace

angle_t R_PointToAngle(fixed_t x, fixed_t y) {
  return R_OctantAngle<SlopeAngleTable, SlopeDivide>(DeltaX(x), DeltaY(y));
}

fixed_t R_PointToDist(fixed_t x, fixed_t y) { return R_PointToDistFrom(viewx, viewy, x, y); }

fixed_t R_PointToDistFrom(fixed_t ox, fixed_t oy, fixed_t x, fixed_t y) {
  const fixed_t dx = Abs32(M_Low32(int64_t{x} - ox));
  const fixed_t dy = Abs32(M_Low32(int64_t{y} - oy));
  if (dx == 0) return dy;
  if (dy == 0) return dx;
  const fixed_t big = dx > dy ? dx : dy;
  const fixed_t small = dx > dy ? dy : dx;
  // An offset of exactly 32768 units stays negative in 32 bits; the quotient
  // then indexes far past the table.
  uint32_t slope = static_cast<uint32_t>(FixedDiv(small, big)) >> DBITS;
  if (slope > static_cast<uint32_t>(SLOPERANGE)) slope = SLOPERANGE;
  const angle_t angle = SlopeAngleTable[slope];
  return FixedDiv(big, FineCosineTable[angle >> ANGLETOFINESHIFT]);
}

angle_t R_ViewPointToAngleEx(fixed_t x, fixed_t y) {
  assert(std::this_thread::get_id() == mainthread);
  const fixed_t dx = DeltaX(x);
  const fixed_t dy = DeltaY(y);
  if (dx == angleexcache.dx && dy == angleexcache.dy) return angleexcache.angle;
  angleexcache = {dx, dy, R_OctantAngle<SlopeAngleTableEx, SlopeDivideEx>(dx, dy)};
  return angleexcache.angle;
}

void R_ClearViewPointAngleCache() { angleexcache = {}; }
