#include "Base/m_fixed.h"

#include <cmath>

namespace {

constexpr int32_t kFixedMax = 0x7FFFFFFF;
constexpr int32_t kFixedMin = INT32_MIN;

// |v| of a 32-bit value without the overflow at INT32_MIN.
int64_t Abs64(int32_t v) { return v < 0 ? -int64_t{v} : int64_t{v}; }

}  // namespace

fixed_t FixedMul(fixed_t a, fixed_t b) {
  const int64_t p = int64_t{a} * b;
  int64_t q = p >> 16;
  const int64_t rest = p & 0xFFFF;
  if (rest > 0x8000 || (rest == 0x8000 && (q & 1))) ++q;
  return M_Low32(q);
}

int64_t FixedMul64(int64_t a, int64_t b) {
  return M_RoundExtended(static_cast<long double>(a) / 65536.0L * static_cast<long double>(b));
}

fixed_t FixedDivChecked(fixed_t a, fixed_t b) {
  // In 64 bits: abs(INT32_MIN) must not wrap negative and slip past the guard.
  if ((Abs64(a) >> 14) >= Abs64(b)) return (a ^ b) < 0 ? kFixedMin : kFixedMax;
  return FixedDivUnchecked(a, b);
}

fixed_t FixedDivUnchecked(fixed_t a, fixed_t b) {
  return M_Low32(int64_t{a} * 65536 / b);
}

fixed_t FixedDiv(fixed_t a, fixed_t b) {
  if (b == 0) return a < 0 ? kFixedMin : kFixedMax;
  // Rounded twice on purpose: the quotient was stored as a double.
  const double q =
      static_cast<double>(static_cast<long double>(a) / static_cast<long double>(b) * 65536.0L);
  if (q < -2147483647.0) return kFixedMin;
  if (q > 2147483646.0) return kFixedMax;
  return M_Low32(M_RoundExtended(q));
}

fixed_t FixedSqrt(fixed_t a) {
  if (a < 0) return 0;
  // Round(sqrt(a / 65536) * 65536) is round(sqrt(n)) with n = a * 65536, in
  // integers: sqrt(n) is never within 2^-26 of a half, far beyond the extended
  // result's precision, so both forms agree on every input.
  const int64_t n = int64_t{a} << 16;
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  if (n - r * r > r) ++r;  // past r + 0.5, since (r + 0.5)^2 = r^2 + r + 0.25
  return static_cast<fixed_t>(r);
}

fixed_t FixedFromInt64(int64_t v) { return M_Low32(v / 65536); }

fixed_t FloatToFixed(float x) { return ExtendedToFixed(x); }
fixed_t DoubleToFixed(double x) { return ExtendedToFixed(x); }
fixed_t ExtendedToFixed(long double x) { return M_Low32(M_RoundExtended(x * 65536.0L)); }

float FixedToFloat(fixed_t a) { return static_cast<float>(static_cast<long double>(a) / 65536.0L); }
double FixedToDouble(fixed_t a) { return static_cast<double>(a) / 65536.0; }
long double FixedToExtended(fixed_t a) { return static_cast<long double>(a) / 65536.0L; }

int32_t PositiveMod(int32_t a, int32_t b) {
  const uint32_t ub = static_cast<uint32_t>(b);
  if ((ub & (ub - 1)) == 0) return static_cast<int32_t>(static_cast<uint32_t>(a) & (ub - 1));
  if (b == -1) return 0;  // INT32_MIN % -1 traps on x86
  const int32_t r = a % b;
  if (r >= 0) return r;
  return static_cast<int32_t>(static_cast<uint32_t>(r) + ub);
}

int32_t SlopeDivide(int32_t num, int32_t den) {
  if (den < 512) return SLOPERANGE;
  const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(num) << 3);
  const uint32_t ans = static_cast<uint32_t>(shifted / (den >> 8));
  return ans < static_cast<uint32_t>(SLOPERANGE) ? static_cast<int32_t>(ans) : SLOPERANGE;
}

int32_t SlopeDivideEx(int32_t num, int32_t den) {
  if (den < 32) return SLOPERANGEEX;
  const int64_t ans = M_RoundExtended(static_cast<long double>(num) /
                                      (static_cast<long double>(den) / 65536.0L));
  // Compared in full width: a steep slope must not wrap back to a small index.
  return static_cast<uint64_t>(ans) < static_cast<uint64_t>(SLOPERANGEEX) ? static_cast<int32_t>(ans)
                                                                           : SLOPERANGEEX;
}
