// ln x: x = 2^e m with m in [0.75, 1.5), m = F (1 + u) with F = j/128 the
// nearest table point, ln x = e ln 2 + ln F + ln(1 + u), |u| <= 1/192, the
// first series terms in pairs. Near 1, e = 0 and F = 1: nothing cancels.
#include "Base/m_transcend.h"
#include "Base/m_transcend_core.h"
#include "Base/m_transcend_tables.h"

namespace {

// ln m for x = 2^e m.
xpair_t LnOfMantissa(long double x, int& e) {
  long double m = std::frexp(x, &e);
  if (m < 0.75L) {
    m *= 2;
    e--;
  }
  const long double j = M_NearestInteger(m * 128);
  const long double f = j / 128;
  const xpair_t u = M_PairDiv({m - f, 0}, {f, 0});  // m - f is exact
  const xpair_t series = M_PairMul(M_PairMul(u, u), M_PairPolynomial(u, M_Ln1pSeriesLead, M_Ln1pSeriesTail));
  return M_PairAdd(M_LnOfEighths[static_cast<int>(j) - 96], M_PairAdd(series, u));
}

// What ln, log2 and log10 give outside the positive finite numbers; false
// when x is one of those.
bool LogSpecial(long double x, long double& v) {
  if (std::isnan(x)) v = x + x;
  else if (x < 0) v = M_NaN();
  else if (x == 0) v = -M_Infinity();
  else if (std::isinf(x)) v = x;
  else return false;
  return true;
}

}  // namespace

xpair_t M_LnPair(xpair_t x) {
  int e;
  const xpair_t m = LnOfMantissa(x.hi, e);
  xpair_t v = M_PairAdd(M_PairQuickSum(e * M_Ln2Parts[0], e * M_Ln2Parts[1]), m);
  // ln(hi + lo) = ln hi + lo/hi to 2^-128
  if (x.lo != 0) v = M_PairAdd(v, x.lo / x.hi);
  return v;
}

long double M_LnX(long double x) {
  long double v;
  if (LogSpecial(x, v)) return v;
  return M_PairValue(M_LnPair({x, 0}));
}

long double M_Log2X(long double x) {
  long double v;
  if (LogSpecial(x, v)) return v;
  int e;
  const xpair_t m = LnOfMantissa(x, e);
  return M_PairValue(M_PairAdd(M_PairMul(m, M_InvLn2Pair), static_cast<long double>(e)));
}

long double M_Log10X(long double x) {
  long double v;
  if (LogSpecial(x, v)) return v;
  return M_PairValue(M_PairMul(M_LnPair({x, 0}), M_InvLn10Pair));
}
