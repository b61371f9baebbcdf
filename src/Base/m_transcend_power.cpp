// base^exponent = e^(exponent ln |base|) with the product kept in a pair, so
// that a large exponent does not magnify the rounding of the logarithm; the
// special cases follow the C library's pow.
#include "Base/m_transcend.h"
#include "Base/m_transcend_core.h"

namespace {

// Every long double of 2^64 and more is even.
bool IsOddInteger(long double y) {
  if (!(std::fabs(y) < 0x1p64L) || std::trunc(y) != y) return false;
  const long double half = y / 2;
  return std::trunc(half) != half;
}

}  // namespace

long double M_PowerX(long double x, long double y) {
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const long double ax = std::fabs(x);
  if (std::isinf(y)) {
    if (ax == 1) return 1;
    return (ax < 1) == (y < 0) ? M_Infinity() : 0;
  }
  const bool odd = IsOddInteger(y);
  if (x == 0 || std::isinf(x)) {
    // 0^y and inf^y are 0 or inf; an odd y keeps the sign of x.
    const long double v = (x == 0) == (y < 0) ? M_Infinity() : 0;
    return odd ? std::copysign(v, x) : v;
  }
  if (x < 0 && std::trunc(y) != y) return -M_NaN();
  const xpair_t t = M_PairMul(M_LnPair({ax, 0}), y);
  long double v = 0;
  if (t.hi > kExpOverflow) {
    v = M_Infinity();
  } else if (t.hi >= kExpUnderflow) {
    int k;
    const xpair_t m = M_ExpParts(t, k);
    v = std::ldexp(M_PairValue(m), k);
  }
  return x < 0 && odd ? -v : v;
}
