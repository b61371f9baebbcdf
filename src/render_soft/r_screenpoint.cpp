/*
 * Projects a map point onto the view by turning its offset from the eye into depth and sideways
 * distance, then scaling both axes by projection over depth.
 */
#include "render_soft/r_screenpoint.h"

#include "Base/m_fixed.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"

namespace {

constexpr int64_t SCREENREACH = 65536;

// Toward zero; what is not a number or lies beyond 64 bits gives 0.
int64_t Trunc(double v) {
  const int64_t t = M_TruncExtended(v);
  return t == INT64_MIN ? 0 : t;
}

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

bool R_PointToScreenFloat(double x, double y, double z, int32_t& column, int32_t& row) {
  column = row = 0;
  const double dx = (x - viewx) / 65536.0;
  const double dy = (y - viewy) / 65536.0;
  const double tz = dx * viewcosinef + dy * viewsinef;
  // Written as a negated test so that a depth that is not a number is rejected too.
  if (!(tz >= 0)) return false;
  const double xscale = projection / 65536.0 / tz;
  if (!(xscale > 0)) return false;
  int64_t c = Trunc((dx * viewsinef - dy * viewcosinef) * xscale) + centerx;
  int64_t r = centery - Trunc((z - viewz) / 65536.0 * (projectiony / 65536.0 / tz));
  const bool inside = c >= 0 && c < viewwidth && r >= 0 && r < viewheight;
  // Halving both keeps the rough direction: 200000, 400 ends as 50000, 100. The inside test comes
  // earlier because halving can bring an outside point into view.
  while (Abs(c) > SCREENREACH || Abs(r) > SCREENREACH) {
    c /= 2;
    r /= 2;
  }
  column = static_cast<int32_t>(c);
  row = static_cast<int32_t>(r);
  return inside;
}
