#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Base/m_fixed.h"

namespace {

constexpr fixed_t kMax = 0x7FFFFFFF;
constexpr fixed_t kMin = INT32_MIN;

struct TBinaryCase {
  fixed_t a, b, expected;
};

TEST(FixedMul, FloorAndNearestDifferOnlyInRounding) {
  EXPECT_EQ(FixedMulFloor(-1, 1), -1);
  EXPECT_EQ(FixedMul(-1, 1), 0);
  const TBinaryCase nearest[] = {
      {1, 32768, 0},           // 0.5 ties to even (0)
      {3, 32768, 2},           // 1.5 ties to even (2)
      {5, 32768, 2},           // 2.5 ties to even (2)
      {-1, 32768, 0},          // -0.5 ties to even (0)
      {-3, 32768, -2},         // -1.5 ties to even (-2)
      {1, 32769, 1},           // just above the tie
      {FRACUNIT, FRACUNIT, FRACUNIT},
      {3 * FRACUNIT / 2, -2 * FRACUNIT, -3 * FRACUNIT},
  };
  for (const TBinaryCase& c : nearest) EXPECT_EQ(FixedMul(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

TEST(FixedMul, NearestMatchesExtendedRounding) {
  // The integer form must equal Round(a / 65536 * b) in extended precision.
  uint32_t s = 12345;
  for (int i = 0; i < 20000; ++i) {
    s = s * 1664525u + 1013904223u;
    const fixed_t a = static_cast<fixed_t>(s);
    s = s * 1664525u + 1013904223u;
    const fixed_t b = static_cast<fixed_t>(s) >> (i % 24);
    const int64_t viaExtended = M_RoundExtended(static_cast<long double>(a) / 65536.0L * b);
    ASSERT_EQ(FixedMul(a, b), M_Low32(viaExtended)) << a << " * " << b;
  }
}

TEST(FixedMul, WrapsWithoutSaturation) {
  const int64_t p = int64_t{kMax} * kMax;
  EXPECT_EQ(FixedMulFloor(kMax, kMax), static_cast<int32_t>(static_cast<uint32_t>(p >> 16)));
  EXPECT_EQ(FixedMulFloor(kMin, kMin), 0);  // 2^62 >> 16 = 2^46: low 32 bits are 0
  EXPECT_EQ(FixedMulFloor(kMin, -FRACUNIT), kMin);  // 2^31 wraps to INT32_MIN
}

TEST(FixedMul, ShiftedVariants) {
  const fixed_t a = 0x00123456, b = -0x00789ABC;
  const int64_t p = int64_t{a} * b;
  EXPECT_EQ(FixedMulShr24(a, b), M_Low32(p >> 24));
  EXPECT_EQ(FixedMulShr8Both(a, b), M_Low32((int64_t{a >> 8} * (b >> 8)) >> 16));
  EXPECT_EQ(FixedMulShr8Both(255, FRACUNIT), 0);  // low bits of a are lost first
  EXPECT_EQ(FixedMulShr8First(255, FRACUNIT), 0);
  EXPECT_EQ(FixedMulShr8First(256, FRACUNIT), 1);
  EXPECT_EQ(FixedMulIntB(3 * FRACUNIT, FRACUNIT + 0xFFFF), 3);  // b's fraction dropped
  EXPECT_EQ(FixedMulIntA(FRACUNIT + 0xFFFF, 3 * FRACUNIT), 3);
  EXPECT_EQ(FixedMulIntA(-1, 7 * FRACUNIT), -7);  // -1 sar 16 is -1
  EXPECT_EQ(FixedMulToInt(-FRACUNIT / 2, FRACUNIT), -1);
  EXPECT_EQ(FixedToInt(-1), -1);
}

TEST(FixedMul, SixtyFourBitRounds) {
  EXPECT_EQ(FixedMul64(1, 32768), 0);
  EXPECT_EQ(FixedMul64(3, 32768), 2);
  EXPECT_EQ(FixedMul64(int64_t{1} << 40, int64_t{1} << 20), int64_t{1} << 44);
  EXPECT_EQ(FixedMul64(int64_t{1} << 62, int64_t{1} << 20), INT64_MIN);  // out of range
}

TEST(FixedDivChecked, SaturatesOnGuard) {
  const TBinaryCase cases[] = {
      {0, 0, kMax},
      {5, 0, kMax},
      {-5, 0, kMin},
      {65536 * 16384, 65536, kMax},   // |a| >> 14 equals |b|
      {-65536 * 16384, 65536, kMin},
      {65536 * 16384, -65536, kMin},
      {65536 * 16383, 65536, 65536 * 16383},
      {FRACUNIT, 3 * FRACUNIT, 21845},  // truncates
      {-FRACUNIT, 3 * FRACUNIT, -21845},
      {7 * FRACUNIT, 2 * FRACUNIT, 7 * FRACUNIT / 2},
  };
  for (const TBinaryCase& c : cases) EXPECT_EQ(FixedDivChecked(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(FixedDivChecked, MostNegativeDividendStaysSafe) {
  // |INT32_MIN| >> 14 is 131072: every divisor up to that magnitude saturates,
  // including all those (-65536..65535) whose quotient would not fit.
  for (fixed_t b : {-131072, -65536, -1, 0, 1, 65535, 65536, 131072})
    EXPECT_EQ(FixedDivChecked(kMin, b), b < 0 ? kMax : kMin) << b;
  EXPECT_EQ(FixedDivChecked(kMin, 131073), M_Low32(int64_t{kMin} * 65536 / 131073));
  EXPECT_EQ(FixedDivChecked(kMin, -131073), M_Low32(int64_t{kMin} * 65536 / -131073));
  EXPECT_EQ(FixedDivChecked(kMin, kMin), FRACUNIT);  // exact, not saturated
  EXPECT_EQ(FixedDivChecked(FRACUNIT, kMin), -2);
  EXPECT_EQ(FixedDivChecked(kMax, kMin), -65535);  // truncated toward zero
}

TEST(FixedDiv, RoundsThroughFloatingPoint) {
  const TBinaryCase cases[] = {
      {0, 0, kMax},
      {-1, 0, kMin},
      {1, 3, 21845},             // 21845.33
      {2, 3, 43691},             // 43690.67
      {1, 2 * 65536, 0},         // 0.5 ties to even
      {3, 2 * 65536, 2},         // 1.5 ties to even
      {-FRACUNIT, 3, -1431655765},
      {kMax, 1, kMax},           // q far above 2147483646
      {kMin, 1, kMin},
      {32767, 1, 32767 * 65536},  // 2147418112 fits
  };
  for (const TBinaryCase& c : cases) EXPECT_EQ(FixedDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(FixedSqrt, RoundsAndRejectsNegatives) {
  EXPECT_EQ(FixedSqrt(4 * FRACUNIT), 2 * FRACUNIT);
  EXPECT_EQ(FixedSqrt(-FRACUNIT), 0);
  EXPECT_EQ(FixedSqrt(0), 0);
  EXPECT_EQ(FixedSqrt(2 * FRACUNIT), 92682);  // 92681.9
  EXPECT_EQ(FixedSqrt(1), 256);
  EXPECT_EQ(FixedSqrt(kMax), 11863283);  // sqrt(32767.99998) * 65536 = 11863283.2
}

TEST(FixedSqrt, IntegerFormMatchesExtendedRounding) {
  auto extended = [](fixed_t a) {
    return M_Low32(M_RoundExtended(std::sqrt(static_cast<long double>(a) / 65536.0L) * 65536.0L));
  };
  for (fixed_t a = 0; a < 200000; ++a) ASSERT_EQ(FixedSqrt(a), extended(a)) << a;
  uint32_t s = 99;
  for (int i = 0; i < 200000; ++i) {
    s = s * 1664525u + 1013904223u;
    const fixed_t a = static_cast<fixed_t>(s >> 1);
    ASSERT_EQ(FixedSqrt(a), extended(a)) << a;
  }
  for (fixed_t a = kMax; a > kMax - 1000; --a) ASSERT_EQ(FixedSqrt(a), extended(a)) << a;
}

TEST(FixedConversions, RoundAndWrap) {
  EXPECT_EQ(FloatToFixed(32768.0f), kMin);  // wraps, no clamping
  EXPECT_EQ(FloatToFixed(0.5f), 32768);
  EXPECT_EQ(FloatToFixed(-1.5f), -98304);
  EXPECT_EQ(DoubleToFixed(1.0 / 131072.0), 0);        // 0.5 ties to even
  EXPECT_EQ(DoubleToFixed(3.0 / 131072.0), 2);        // 1.5 ties to even
  EXPECT_EQ(ExtendedToFixed(65536.0L), 0);            // 2^32 keeps its low bits
  // The integer indefinite 0x8000000000000000 leaves 0 in the low 32 bits.
  EXPECT_EQ(FloatToFixed(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(FloatToFixed(1e30f), 0);
  EXPECT_EQ(DoubleToFixed(-1e300), 0);
  EXPECT_EQ(ExtendedToFixed(std::numeric_limits<long double>::infinity()), 0);
  EXPECT_EQ(M_RoundExtended(std::numeric_limits<long double>::quiet_NaN()), INT64_MIN);
  EXPECT_EQ(M_RoundExtended(0x1p63L), INT64_MIN);
  EXPECT_EQ(M_RoundExtended(-0x1p63L), INT64_MIN);  // the one in-range value equal to it

  EXPECT_EQ(FixedToFloat(FRACUNIT / 4), 0.25f);
  EXPECT_EQ(FixedToDouble(-FRACUNIT / 2), -0.5);
  EXPECT_EQ(FixedToExtended(kMax), 2147483647.0L / 65536.0L);
  EXPECT_EQ(FixedToFloat(kMax), 32768.0f);  // nearest single
}

// The library forms the inline ones replace; a value rounding to 2^63 gives
// what the x87's store gives, the integer indefinite.
int64_t LibraryRound(long double x) {
  if (!(x >= -0x1p63L && x < 0x1p63L)) return INT64_MIN;
  const long double r = std::nearbyintl(x);
  return r >= 0x1p63L ? INT64_MIN : static_cast<int64_t>(r);
}
int64_t LibraryTrunc(long double x) {
  if (!(x > -0x1p63L - 1.0L && x < 0x1p63L)) return INT64_MIN;
  return static_cast<int64_t>(std::truncl(x));
}

TEST(FixedConversions, InlineRoundingMatchesTheLibraryForms) {
  using limits = std::numeric_limits<long double>;
  std::vector<long double> values = {
      0.0L, -0.0L, limits::denorm_min(), -limits::denorm_min(), limits::min(), limits::max(), -limits::max(),
      limits::infinity(), -limits::infinity(), limits::quiet_NaN(), -limits::quiet_NaN(),
      0x1p52L + 0.5L, 0x1p53L + 1.0L, 0x1p62L + 0.5L, 0x1p62L + 1.5L, 0x1p63L - 0.5L, 0x1p63L - 1.0L,
      0x1p63L - 1.5L, 0x1p63L, 0x1p64L, -0x1p63L, -0x1p63L + 0.5L, -0x1p63L - 1.0L, -0x1p63L - 2.0L,
      -0x1p62L - 0.5L, 2147483647.5L, 2147483648.5L, -2147483648.5L, -2147483649.5L, 4294967295.5L,
      4294967296.0L / 3.0L, 1e30L, -1e300L,
  };
  // Every quarter step through the ties and beside them.
  for (int32_t k = -4000; k <= 4000; k++) values.push_back(k * 0.25L);
  // Just beside each half and each integer, at magnitudes up to 2^63.
  for (int32_t e = 0; e <= 63; e++) {
    for (const long double base : {std::ldexp(1.0L, e), std::ldexp(1.0L, e) + 0.5L, std::ldexp(3.0L, e - 1)}) {
      for (const long double v : {base, std::nextafter(base, 0.0L), std::nextafter(base, 0x1p70L)}) {
        values.push_back(v);
        values.push_back(-v);
      }
    }
  }
  for (const long double v : values) {
    EXPECT_EQ(M_RoundExtended(v), LibraryRound(v)) << static_cast<double>(v) << " " << std::hexfloat << v;
    EXPECT_EQ(M_TruncExtended(v), LibraryTrunc(v)) << static_cast<double>(v) << " " << std::hexfloat << v;
  }
  EXPECT_EQ(M_RoundExtended(0x1p63L - 0.5L), INT64_MIN);  // a tie up to 2^63
  EXPECT_EQ(M_RoundExtended(2.5L), 2);
  EXPECT_EQ(M_RoundExtended(-3.5L), -4);
  EXPECT_EQ(M_TruncExtended(-0x1p63L), INT64_MIN);
  EXPECT_EQ(M_TruncExtended(-2.75L), -2);
}

TEST(FixedConversions, FromInt64TruncatesTowardZero) {
  EXPECT_EQ(FixedFromInt64(-1), 0);
  EXPECT_EQ(FixedFromInt64(-65537), -1);
  EXPECT_EQ(FixedFromInt64(65537), 1);
  EXPECT_EQ(FixedFromInt64(int64_t{5} << 48), 0);  // bits 16..47 only
  EXPECT_EQ(FixedFromInt64(-(int64_t{5} << 48) - 65536 * 3), -3);
  EXPECT_EQ(FixedFromInt64(INT64_MIN), 0);
}

TEST(PositiveMod, Cases) {
  const TBinaryCase cases[] = {
      {-1, 8, 7},     {-1, 6, 5},   {5, 0, 5},       {13, 6, 1},     {-13, 6, 5},
      {-12, 6, 0},    {kMin, 8, 0}, {kMin, 6, 4},    {kMin, -1, 0},  {kMax, kMin, kMax},
      {-1, kMin, kMax}, {7, 1, 0},  {-7, -6, -7},  // negative divisors just add b
  };
  for (const TBinaryCase& c : cases) EXPECT_EQ(PositiveMod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
}

TEST(SlopeDivide, IndexCases) {
  const TBinaryCase cases[] = {
      {100, 511, 2048},       {-65536, 65536, 2048}, {-5, 65536, 0},
      {65536, 65536, 2048},   {32768, 65536, 1024},  {0, 512, 0},
      {100, -65536, 2048},    {1, 512, 4},           {kMax, 65536, 0},  // kMax << 3 wraps to -8
      {0x20000000, 0x7FFFFFFF, 0},  // num << 3 wraps to 0 in 32 bits
  };
  for (const TBinaryCase& c : cases) EXPECT_EQ(SlopeDivide(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(SlopeDivideEx, IndexCases) {
  const TBinaryCase cases[] = {
      {1, 31, 65536},          {0, 32, 0},           {32, 64, 32768},
      {65536, 65536, 65536},   {-1, 65536, 65536},  // negative read as unsigned
      {1, 131072, 0},          // 0.5 ties to even
      {3, 131072, 2},          // 1.5 ties to even
      {kMax, 32, 65536},       // a huge quotient must not wrap to a small index
      {1 << 26, 32, 65536},
  };
  for (const TBinaryCase& c : cases) EXPECT_EQ(SlopeDivideEx(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

}  // namespace
