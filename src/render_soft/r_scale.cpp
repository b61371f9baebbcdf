/*
 * Works out how large a wall appears at a view angle, as projection times the sine of one angle
 * over distance times the sine of another, held between MINWALLSCALE and seg_scalelimit. The
 * fixed-point versions share ClampedScale, and the precise one repeats the sum in floating point.
 * All read the seg_ values, which must be set for the range first.
 */
#include "render_soft/r_scale.h"

#include <cmath>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_transcend.h"
#include "Base/tables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"

angle_t seg_normalangle = 0;
fixed_t seg_distance = 0;
fixed_t seg_scalelimit = DEFAULTSCALELIMIT;

namespace {

// The engine's pi, not the exact one.
constexpr long double RADIANSPERANGLE = 3.141592657L / 2147483648.0L;

// The quotient, and whether it was used unchanged.
fixed_t ClampedScale(angle_t visangle, bool& inrange) {
  // The quarter turn makes the sine a cosine: looking straight along viewangle gives 1.
  const angle_t anglea = visangle - viewangle + ANG90;
  const angle_t angleb = visangle - seg_normalangle + ANG90;
  const fixed_t num = FixedMulFloor(wallprojection, FineSineTable65536[angleb >> 16]);
  const fixed_t den = FixedMulFloor(seg_distance, FineSineTable65536[anglea >> 16]);
  inrange = false;
  // Here the quotient would reach 65536.0, too large for 16.16: with num 160.0 that means a den of
  // 160 or less. For a num of 0 or more it also stops a zero or negative den before the division.
  if (den <= (num >> 16)) return seg_scalelimit;
  const fixed_t scale = FixedDivChecked(num, den);
  if (scale > seg_scalelimit) return seg_scalelimit;
  if (scale < MINWALLSCALE) return MINWALLSCALE;
  inrange = true;
  return scale;
}

}  // namespace

fixed_t R_ScaleFromGlobalAngle(angle_t visangle) {
  bool inrange = false;
  return ClampedScale(visangle, inrange);
}

fixed_t R_ScaleFromGlobalAngleOverflow(angle_t visangle, bool& overflow) {
  bool inrange = false;
  const fixed_t scale = ClampedScale(visangle, inrange);
  overflow = !inrange && precisescalefromglobalangle;
  return scale;
}

double R_PreciseScaleFromGlobalAngle(angle_t visangle) {
  const angle_t anglea = visangle - viewangle + ANG90;
  const angle_t angleb = visangle - seg_normalangle + ANG90;
  const double num = static_cast<double>(M_SinX(static_cast<long double>(angleb) * RADIANSPERANGLE) * wallprojection);
  const double den = static_cast<double>(M_SinX(static_cast<long double>(anglea) * RADIANSPERANGLE) * seg_distance);
  // Only the sign of num is left to choose a limit when there is nothing to divide by.
  if (den == 0) return num >= 0 ? seg_scalelimit : MINWALLSCALE;
  const double q = static_cast<double>(static_cast<long double>(num) / den * 65536.0L);
  if (q < MINWALLSCALE) return MINWALLSCALE;
  if (q > seg_scalelimit) return seg_scalelimit;
  return q;
}
