// atan z for z in [0, 1]: c = j/16 the nearest table point,
// atan z = atan c + atan t with t = (z - c) / (1 + z c), |t| <= 1/32; above 1
// through pi/2 - atan(1/z). atan2, asin and acos are ratios handed to it.
#include "Base/m_transcend.h"
#include "Base/m_transcend_core.h"
#include "Base/m_transcend_tables.h"

namespace {

// Beyond this atan x is pi/2 - 1/x to the last bit.
constexpr long double kLargeRatio = 0x1p66L;
// Exponents further apart than this make atan2 the plain ratio (or pi/2 less it).
constexpr int kRatioExponents = 80;

xpair_t ArcTanOfFraction(xpair_t z) {
  const long double j = M_NearestInteger(z.hi * 16);
  const long double c = j / 16;
  const xpair_t t = j == 0 ? z : M_PairDiv(M_PairAdd(z, -c), M_PairAdd(M_PairMul(z, c), 1.0L));
  const xpair_t w = M_PairMul(t, t);
  const xpair_t series = M_PairMul(M_PairMul(w, M_PairPolynomial(w, M_ArcTanSeriesLead, M_ArcTanSeriesTail)), t);
  return M_PairAdd(M_ArcTanOfSixteenths[static_cast<int>(j)], M_PairAdd(series, t));
}

// pi/2 - z for z below 2^-64 of it.
xpair_t HalfPiLess(long double z) { return M_PairQuickSum(M_HalfPiPair.hi, M_HalfPiPair.lo - z); }

// sqrt((1 - a)(1 + a)) for 0 <= a <= 1; 1 - a is exact from one half on.
xpair_t CoSide(long double a) {
  const xpair_t below = a >= 0.5L ? xpair_t{1 - a, 0} : M_PairSum(1, -a);
  return M_PairSqrt(M_PairMul(below, M_PairSum(1, a)));
}

}  // namespace

xpair_t M_ArcTanRatio(xpair_t n, xpair_t d) {
  if (n.hi <= d.hi) return ArcTanOfFraction(M_PairDiv(n, d));
  return M_PairAdd(M_HalfPiPair, M_PairNeg(ArcTanOfFraction(M_PairDiv(d, n))));
}

long double M_ArcTanX(long double x) {
  if (std::isnan(x)) return x + x;
  const long double a = std::fabs(x);
  if (a < kTinyArgument) return x;
  const xpair_t v = a > kLargeRatio ? HalfPiLess(1 / a) : M_ArcTanRatio({a, 0}, {1, 0});
  return std::copysign(M_PairValue(v), x);
}

long double M_ArcTan2X(long double y, long double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const long double ax = std::fabs(x), ay = std::fabs(y);
  // The angle of (|x|, |y|), then mirrored to the left half when x is negative.
  xpair_t v = {0, 0};
  if (std::isinf(ax) || std::isinf(ay)) {
    if (std::isinf(ay)) v = std::isinf(ax) ? M_ArcTanOfSixteenths[16] : M_HalfPiPair;
  } else if (ax == 0) {
    if (ay != 0) v = M_HalfPiPair;
  } else if (ay != 0) {
    int ex, ey;
    std::frexp(ax, &ex);
    std::frexp(ay, &ey);
    if (ey - ex > kRatioExponents) {
      v = HalfPiLess(ax / ay);
    } else if (ex - ey > kRatioExponents) {
      v = {ay / ax, 0};
    } else {
      // Both scaled near 1, exactly, so that the pair steps neither overflow nor underflow.
      const int e = ex > ey ? ex : ey;
      v = M_ArcTanRatio({std::ldexp(ay, -e), 0}, {std::ldexp(ax, -e), 0});
    }
  }
  if (std::signbit(x)) v = M_PairAdd(M_PiPair, M_PairNeg(v));
  return std::copysign(M_PairValue(v), y);
}

long double M_ArcSinX(long double x) {
  if (std::isnan(x)) return x + x;
  const long double a = std::fabs(x);
  if (a > 1) return M_NaN();
  if (a < kTinyArgument) return x;
  return std::copysign(M_PairValue(M_ArcTanRatio({a, 0}, CoSide(a))), x);
}

long double M_ArcCosX(long double x) {
  // The C library's acos gives a NaN without the sign bit even for -NaN.
  if (std::isnan(x)) return std::fabs(x) + std::fabs(x);
  const long double a = std::fabs(x);
  if (a > 1) return M_NaN();
  const xpair_t v = M_ArcTanRatio(CoSide(a), {a, 0});
  return M_PairValue(x < 0 ? M_PairAdd(M_PiPair, M_PairNeg(v)) : v);
}
