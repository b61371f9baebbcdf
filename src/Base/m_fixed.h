// Fixed-point arithmetic on fixed_t and angle_t. Which variant a caller uses is
// part of its behaviour: the simulation multiplies with FixedMulFloor and
// divides with FixedDivChecked; the rounding forms serve scripts and renderer.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "Base/d_types.h"

constexpr angle_t ANG45 = 0x20000000u;
constexpr angle_t ANG90 = 0x40000000u;
constexpr angle_t ANG180 = 0x80000000u;
constexpr angle_t ANG270 = 0xC0000000u;

constexpr int FINEANGLES = 8192;
constexpr int FINEMASK = FINEANGLES - 1;
constexpr int ANGLETOFINESHIFT = 19;

constexpr int SLOPEBITS = 11;
constexpr int SLOPERANGE = 1 << SLOPEBITS;
constexpr int DBITS = FRACBITS - SLOPEBITS;
// Range of the finer slope index used with SlopeAngleTableEx.
constexpr int SLOPERANGEEX = 65536;

// Low 32 bits of a 64-bit value, as the 32-bit registers kept them.
constexpr int32_t M_Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// a + b wrapping modulo 2^32, as the 32-bit machine adds.
constexpr fixed_t M_AddWrap(fixed_t a, fixed_t b) { return M_Low32(int64_t{a} + b); }
// a - b wrapping the same way.
constexpr fixed_t M_SubWrap(fixed_t a, fixed_t b) { return M_Low32(int64_t{a} - b); }

// Exact 64-bit product shifted right arithmetically by 16 (floors), wrapping.
constexpr fixed_t FixedMulFloor(fixed_t a, fixed_t b) {
  return M_Low32((int64_t{a} * b) >> 16);
}
constexpr fixed_t FixedMulShr24(fixed_t a, fixed_t b) {
  return M_Low32((int64_t{a} * b) >> 24);
}
constexpr fixed_t FixedMulShr8Both(fixed_t a, fixed_t b) {
  return M_Low32((int64_t{a >> 8} * (b >> 8)) >> 16);
}
constexpr fixed_t FixedMulShr8First(fixed_t a, fixed_t b) {
  return M_Low32((int64_t{a >> 8} * b) >> 16);
}
constexpr fixed_t FixedMulIntB(fixed_t a, fixed_t b) {
  return M_Low32((int64_t{a} * (b >> 16)) >> 16);
}
constexpr fixed_t FixedMulIntA(fixed_t a, fixed_t b) {
  return M_Low32((int64_t{a >> 16} * b) >> 16);
}
constexpr int32_t FixedMulToInt(fixed_t a, fixed_t b) { return FixedMulFloor(a, b) >> 16; }
constexpr int32_t FixedToInt(fixed_t a) { return a >> 16; }

// The same product rounded to nearest, ties to even (integer code, exact).
fixed_t FixedMul(fixed_t a, fixed_t b);
// 64-bit operands, rounded through extended precision; out of range gives INT64_MIN.
int64_t FixedMul64(int64_t a, int64_t b);

// Saturates to 0x7FFFFFFF / 0x80000000 when (|a| >> 14) >= |b| (so b = 0 always does).
fixed_t FixedDivChecked(fixed_t a, fixed_t b);
// a * 65536 / b truncated; the caller guarantees b != 0 and that the quotient fits.
fixed_t FixedDivUnchecked(fixed_t a, fixed_t b);
// Floating-point divide: extended, stored as double, then rounded; clamps.
fixed_t FixedDiv(fixed_t a, fixed_t b);
// Rounded square root; a negative argument gives 0.
fixed_t FixedSqrt(fixed_t a);
// 64-bit value divided by 65536 toward zero, low 32 bits.
fixed_t FixedFromInt64(int64_t v);

// Round(x * 65536), low 32 bits: no clamping, NaN and huge values give 0.
fixed_t FloatToFixed(float x);
fixed_t DoubleToFixed(double x);
fixed_t ExtendedToFixed(long double x);
float FixedToFloat(fixed_t a);
double FixedToDouble(fixed_t a);
long double FixedToExtended(fixed_t a);

namespace fixed_detail {

static_assert(LDBL_MANT_DIG == 64 && std::endian::native == std::endian::little,
              "the rounding reads the x87 80-bit significand");

struct TRounded {
  uint64_t magnitude;  // 0..2^63
  long double value;   // the same, exact
};

// a in [0, 2^63] rounded to an integer by one addition: a + 2^63 lies where
// the extended spacing is 1, so the sum is rounded in the current mode (ties
// to even) with no environment saved and restored around it, and its
// significand holds 2^63 + the result; a rounding up to 2^63 makes the sum
// 2^64, whose significand is 2^63 alone.
inline TRounded RoundMagnitude(long double a) {
  const long double sum = a + 0x1p63L;
  uint64_t significand;
  std::memcpy(&significand, &sum, sizeof significand);
  const uint64_t magnitude = sum == 0x1p64L ? significand : significand - (uint64_t{1} << 63);
  return {magnitude, sum - 0x1p63L};
}

inline int64_t Signed(bool negative, uint64_t magnitude) {
  return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace fixed_detail

// Round half to even in 80-bit extended into 64 bits; NaN and out-of-range
// values give the integer indefinite 0x8000000000000000, and so does a value
// rounding to 2^63.
inline int64_t M_RoundExtended(long double x) {
  if (!(x >= -0x1p63L && x < 0x1p63L)) return INT64_MIN;
  const bool negative = x < 0;
  return fixed_detail::Signed(negative, fixed_detail::RoundMagnitude(negative ? -x : x).magnitude);
}
// The same toward zero, as the x87's truncating store (without the control
// word's change and restore a cast makes).
inline int64_t M_TruncExtended(long double x) {
  if (!(x > -0x1p63L - 1.0L && x < 0x1p63L)) return INT64_MIN;
  const bool negative = x < 0;
  const long double a = negative ? -x : x;
  const fixed_detail::TRounded r = fixed_detail::RoundMagnitude(a);
  return fixed_detail::Signed(negative, r.magnitude - (r.value > a ? 1 : 0));
}

// a mod b, never negative for b > 0; powers of two (and 0) mask instead.
int32_t PositiveMod(int32_t a, int32_t b);

// Index into SlopeAngleTable (0..SLOPERANGE) for the slope num / den.
int32_t SlopeDivide(int32_t num, int32_t den);
// Index into SlopeAngleTableEx (0..SLOPERANGEEX) for the slope num / den.
int32_t SlopeDivideEx(int32_t num, int32_t den);
