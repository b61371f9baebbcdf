// Sine, cosine and tangent: the argument reduced by pi/2, then Taylor series
// on |r| <= pi/4 in pair precision, the quadrant choosing the series and sign.
#include "Base/m_transcend.h"
#include "Base/m_transcend_core.h"
#include "Base/m_transcend_tables.h"

namespace {

// sin r = r + r z S(z), z = r^2.
xpair_t SinPair(xpair_t r, xpair_t z) {
  return M_PairAdd(r, M_PairMul(M_PairMul(z, M_PairPolynomial(z, M_SinSeriesLead, M_SinSeriesTail)), r));
}

// cos r = 1 + z C(z).
xpair_t CosPair(xpair_t z) {
  return M_PairAdd(M_PairMul(z, M_PairPolynomial(z, M_CosSeriesLead, M_CosSeriesTail)), 1.0L);
}

// sin, cos and tan of infinities are NaNs with the sign bit, as the C library's.
long double NotFinite(long double x) { return std::isnan(x) ? x + x : -M_NaN(); }

// sin(n pi/2 + r): cos(x) is sin of the next quadrant.
xpair_t SinOfQuadrant(int n, xpair_t r, xpair_t z) {
  const xpair_t v = n & 1 ? CosPair(z) : SinPair(r, z);
  return n & 2 ? M_PairNeg(v) : v;
}

}  // namespace

long double M_SinX(long double x) {
  if (!std::isfinite(x)) return NotFinite(x);
  if (std::fabs(x) < kTinyArgument) return x;
  xpair_t r;
  const int n = M_ReduceHalfPi(x, r);
  return M_PairValue(SinOfQuadrant(n, r, M_PairMul(r, r)));
}

long double M_CosX(long double x) {
  if (!std::isfinite(x)) return NotFinite(x);
  xpair_t r;
  const int n = M_ReduceHalfPi(x, r);
  return M_PairValue(SinOfQuadrant(n + 1, r, M_PairMul(r, r)));
}

void M_SinCosX(long double x, long double& s, long double& c) {
  if (!std::isfinite(x)) {
    s = c = NotFinite(x);
    return;
  }
  xpair_t r;
  const int n = M_ReduceHalfPi(x, r);
  const xpair_t z = M_PairMul(r, r);
  s = std::fabs(x) < kTinyArgument ? x : M_PairValue(SinOfQuadrant(n, r, z));
  c = M_PairValue(SinOfQuadrant(n + 1, r, z));
}

long double M_TanX(long double x) {
  if (!std::isfinite(x)) return NotFinite(x);
  if (std::fabs(x) < kTinyArgument) return x;
  xpair_t r;
  const int n = M_ReduceHalfPi(x, r);
  const xpair_t z = M_PairMul(r, r);
  const xpair_t s = SinPair(r, z), c = CosPair(z);
  return M_PairValue(n & 1 ? M_PairNeg(M_PairDiv(c, s)) : M_PairDiv(s, c));
}
