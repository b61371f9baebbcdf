// e^x: x = (64k + j) ln2/64 + r with |r| <= ln2/128, e^x = 2^k 2^(j/64) e^r,
// the table value in a pair and e^r - 1 a short series whose first term is
// multiplied exactly.
#include <cstdint>

#include "Base/m_transcend.h"
#include "Base/m_transcend_core.h"
#include "Base/m_transcend_tables.h"

xpair_t M_ExpParts(xpair_t x, int& k) {
  const long double n = M_NearestInteger(x.hi * M_SixtyFourOverLn2);
  // x.hi - n * part0 is exact: the two lie within a factor 2 of each other.
  const xpair_t s = M_PairSum(x.hi - n * M_Ln2Over64Parts[0], -n * M_Ln2Over64Parts[1]);
  const xpair_t r = M_PairSum(s.hi, s.lo + (x.lo - n * M_Ln2Over64Parts[2]));
  long double e = M_ExpSeries[7];
  for (int i = 6; i >= 0; i--) e = M_ExpSeries[i] + r.hi * e;
  // e^r - 1 = r.hi + delta
  const long double delta = r.lo + r.lo * r.hi + r.hi * r.hi * e;
  const int64_t ni = static_cast<int64_t>(n);
  const int j = static_cast<int>(ni & 63);
  k = static_cast<int>((ni - j) / 64);
  const xpair_t t = M_Exp2Sixtyfourths[j];
  const xpair_t p = M_PairProduct(t.hi, r.hi);
  const xpair_t sum = M_PairQuickSum(t.hi, p.hi);
  return M_PairQuickSum(sum.hi, t.hi * delta + ((sum.lo + p.lo) + t.lo * (1 + r.hi + delta)));
}

long double M_ExpX(long double x) {
  if (std::isnan(x)) return x + x;
  if (x > kExpOverflow) return M_Infinity();
  if (x < kExpUnderflow) return 0;
  int k;
  const xpair_t m = M_ExpParts({x, 0}, k);
  return std::ldexp(M_PairValue(m), k);
}
