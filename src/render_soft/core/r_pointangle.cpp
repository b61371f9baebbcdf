#include "render_soft/core/r_pointangle.h"

#include <cassert>
#include <cstdlib>
#include <thread>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_view.h"
#include "world/p_level.h"
#include "world/r_geometry.h"

namespace {

// The thread that ran the static initialisation.
const std::thread::id mainthread = std::this_thread::get_id();

// The offset of a point from the view point: wrapped in 32 bits as it always
// was, exact on maps wider than 32767 units (LargeCoordinates).
struct TViewOffset {
  int64_t dx, dy;
  bool operator==(const TViewOffset&) const = default;
};

TViewOffset ViewOffset(fixed_t x, fixed_t y) {
  const int64_t dx = int64_t{x} - viewx;
  const int64_t dy = int64_t{y} - viewy;
  if (LargeCoordinates) return {dx, dy};
  return {M_Low32(dx), M_Low32(dy)};
}

// The coarse table's slope divide wraps from 4096 units on.
constexpr int64_t LARGEOFFSETLIMIT = int64_t{1} << 28;

// The octant lookup; an exact offset is first shifted down, both halves
// together (the direction stays), until the slope divide takes it. Wrapped
// offsets keep the angles they always had.
template <const angle_t* Table, int32_t (*Divide)(int32_t, int32_t)>
angle_t OffsetAngle(TViewOffset d) {
  while (LargeCoordinates && (std::llabs(d.dx) >= LARGEOFFSETLIMIT || std::llabs(d.dy) >= LARGEOFFSETLIMIT)) {
    d.dx >>= 1;
    d.dy >>= 1;
  }
  return R_OctantAngle<Table, Divide>(static_cast<int32_t>(d.dx), static_cast<int32_t>(d.dy));
}

struct angleexcache_t {
  TViewOffset offset;
  angle_t angle;
};
angleexcache_t angleexcache;

// |v| in 32 bits: INT32_MIN stays itself.
fixed_t Abs32(fixed_t v) { return v < 0 ? static_cast<fixed_t>(0u - static_cast<uint32_t>(v)) : v; }

}  // namespace

angle_t R_PointToAngle(fixed_t x, fixed_t y) {
  return OffsetAngle<SlopeAngleTable, SlopeDivide>(ViewOffset(x, y));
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
  const TViewOffset d = ViewOffset(x, y);
  if (d == angleexcache.offset) return angleexcache.angle;
  angleexcache = {d, OffsetAngle<SlopeAngleTableEx, SlopeDivideEx>(d)};
  return angleexcache.angle;
}

void R_ClearViewPointAngleCache() { angleexcache = {}; }
