// The hyperbolic functions and their inverses, from the pair-precision e^x
// and ln x; a series where the exponential forms would cancel.
#include "Base/m_transcend.h"
#include "Base/m_transcend_core.h"
#include "Base/m_transcend_tables.h"

namespace {

// Beyond this e^-x is below 2^-128 of e^x, and tanh rounds to 1.
constexpr long double kOneSided = 45.0L;
// Beyond this half of e^x overflows.
constexpr long double kHyperOverflow = 11400.0L;
// Beyond this sqrt(x^2 +- 1) is x to the last bit and asinh, acosh are ln 2x.
constexpr long double kLargeArgument = 0x1p33L;

// sinh a = a + a z S(z), z = a^2, for 0 <= a < 1.
xpair_t SinhSeries(long double a) {
  const xpair_t z = M_PairProduct(a, a);
  return M_PairAdd(M_PairMul(M_PairMul(z, M_PairPolynomial(z, M_SinhSeriesLead, M_SinhSeriesTail)), a), a);
}

// e^a as a pair, for 0 <= a <= kOneSided * 2.
xpair_t ExpPair(long double a) {
  int k;
  const xpair_t m = M_ExpParts({a, 0}, k);
  return M_PairScale(m, k);
}

// e^a / 2 for a past kOneSided, where e^-a no longer counts.
long double HalfExp(long double a) {
  if (a > kHyperOverflow) return M_Infinity();
  int k;
  const xpair_t m = M_ExpParts({a, 0}, k);
  return std::ldexp(M_PairValue(m), k - 1);
}

// ln 2a, for a past kLargeArgument.
long double LnOfTwice(long double a) { return M_PairValue(M_PairAdd(M_LnPair({a, 0}), M_Ln2Pair)); }

}  // namespace

long double M_SinhX(long double x) {
  if (!std::isfinite(x)) return x + x;
  const long double a = std::fabs(x);
  if (a < kTinyArgument) return x;
  long double v;
  if (a < 1) {
    v = M_PairValue(SinhSeries(a));
  } else if (a > kOneSided) {
    v = HalfExp(a);
  } else {
    const xpair_t e = ExpPair(a);
    v = M_PairValue(M_PairAdd(e, M_PairNeg(M_PairDiv({1, 0}, e)))) / 2;
  }
  return std::copysign(v, x);
}

long double M_CoshX(long double x) {
  if (std::isnan(x)) return x + x;
  const long double a = std::fabs(x);
  if (a > kOneSided) return HalfExp(a);
  const xpair_t e = ExpPair(a);
  return M_PairValue(M_PairAdd(e, M_PairDiv({1, 0}, e))) / 2;
}

long double M_TanhX(long double x) {
  if (std::isnan(x)) return x + x;
  const long double a = std::fabs(x);
  if (a < kTinyArgument) return x;
  long double v = 1;
  if (a < 1) {
    // sinh / sqrt(1 + sinh^2)
    const xpair_t s = SinhSeries(a);
    v = M_PairValue(M_PairDiv(s, M_PairSqrt(M_PairAdd(M_PairMul(s, s), 1.0L))));
  } else if (a < kOneSided) {
    // 1 - 2 / (e^2a + 1)
    const xpair_t q = M_PairDiv({2, 0}, M_PairAdd(ExpPair(2 * a), 1.0L));
    v = M_PairValue(M_PairAdd(M_PairNeg(q), 1.0L));
  }
  return std::copysign(v, x);
}

long double M_ArcSinhX(long double x) {
  if (!std::isfinite(x)) return x + x;
  const long double a = std::fabs(x);
  if (a < kTinyArgument) return x;
  long double v;
  if (a > kLargeArgument) {
    v = LnOfTwice(a);
  } else {
    // ln(a + sqrt(a^2 + 1))
    const xpair_t root = M_PairSqrt(M_PairAdd(M_PairProduct(a, a), 1.0L));
    v = M_PairValue(M_LnPair(M_PairAdd(root, a)));
  }
  return std::copysign(v, x);
}

long double M_ArcCoshX(long double x) {
  if (std::isnan(x)) return x + x;
  if (x < 1) return -M_NaN();
  if (x > kLargeArgument) return std::isinf(x) ? x : LnOfTwice(x);
  // ln(x + sqrt((x - 1)(x + 1)))
  const xpair_t root = M_PairSqrt(M_PairMul(M_PairSum(x, -1), M_PairSum(x, 1)));
  return M_PairValue(M_LnPair(M_PairAdd(root, x)));
}

long double M_ArcTanhX(long double x) {
  if (std::isnan(x)) return x + x;
  const long double a = std::fabs(x);
  if (a > 1) return -M_NaN();
  if (a == 1) return std::copysign(M_Infinity(), x);
  if (a < kTinyArgument) return x;
  // ln((1 + a) / (1 - a)) / 2
  const xpair_t q = M_PairDiv(M_PairSum(1, a), M_PairSum(1, -a));
  return std::copysign(M_PairValue(M_LnPair(q)) / 2, x);
}
