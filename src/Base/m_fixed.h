// Fixed-point arithmetic on fixed_t and angle_t. Which variant a caller uses is
// part of its behaviour: the simulation multiplies with FixedMulFloor and
// divides with FixedDivChecked; the rounding forms serve scripts and renderer.
#pragma once

#include <cstdint>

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

// Round half to even in 80-bit extended into 64 bits; NaN and out-of-range
// values give the integer indefinite 0x8000000000000000.
int64_t M_RoundExtended(long double x);
// The same toward zero, as the x87's truncating store.
int64_t M_TruncExtended(long double x);

// a mod b, never negative for b > 0; powers of two (and 0) mask instead.
int32_t PositiveMod(int32_t a, int32_t b);

// Index into SlopeAngleTable (0..SLOPERANGE) for the slope num / den.
int32_t SlopeDivide(int32_t num, int32_t den);
// Index into SlopeAngleTableEx (0..SLOPERANGEEX) for the slope num / den.
int32_t SlopeDivideEx(int32_t num, int32_t den);
