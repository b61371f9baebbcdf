/*
 * Checks the integer helpers against fixed tables and edge values: clamping, minimum and maximum,
 * sign, shifts, range tests and an in-place sort. The cases lean on places where plain C++
 * operators would give another result or none that is defined, such as shift counts past 31,
 * bounds given in reverse and unsigned values with the top bit set. The sort is compared with
 * std::sort on the same data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Base/m_intmath.h"

TEST(IntClamp, LowWinsOverHigh) {
  // With low above high the order of the tests shows. For 15 in 10..0 both forms give 0, but for
  // 10 in 10..0 the value equals low: IntClamp goes on to high and gives 0, while IntClampAlt
  // stays at 10.
  struct {
    int32_t v, low, high, clamp, alt;
  } cases[] = {
      {5, 10, 0, 10, 10},  {15, 10, 0, 0, 0},   {10, 10, 0, 0, 10},
      {5, 0, 10, 5, 5},    {-5, 0, 10, 0, 0},   {50, 0, 10, 10, 10},
      {0, 0, 10, 0, 0},    {10, 0, 10, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " " << c.low << " " << c.high);
    EXPECT_EQ(IntClamp(c.v, c.low, c.high), c.clamp);
    EXPECT_EQ(IntClampAlt(c.v, c.low, c.high), c.alt);
  }
  EXPECT_EQ(Int64ClampToInt(int64_t{1} << 40, 0, INT32_MAX), INT32_MAX);
  EXPECT_EQ(Int64ClampToInt(-(int64_t{1} << 40), INT32_MIN, 0), INT32_MIN);
  EXPECT_EQ(Int64ClampToInt(7, 0, 10), 7);
}

TEST(IntMath, MinMaxSignAbs) {
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(-3, 2), 2);
  EXPECT_EQ(IntMax3(1, 9, 4), 9);
  EXPECT_EQ(IntSign(-7), -1);
  EXPECT_EQ(IntSign(0), 0);
  EXPECT_EQ(IntSign(INT32_MAX), 1);
  EXPECT_EQ(AbsSingle(-1.5f), 1.5f);
  int32_t v = 5;
  // The variable itself changes and the new value is returned: 5 - 7 = -2.
  EXPECT_EQ(IncAndGet(v, -7), -2);
  EXPECT_EQ(v, -2);
  int32_t table[10];
  EXPECT_EQ(PointerIndex(&table[7], table, sizeof(int32_t)), 7);
}

TEST(IntMath, ShiftsTakeTheCountModulo32AndKeepTheSign) {
  // 33 modulo 32 is 1, so 1 becomes 2; a plain C++ shift by 33 would be undefined.
  EXPECT_EQ(ShiftLeftInt(1, 33), 2);
  EXPECT_EQ(ShiftLeftInt(1, 31), INT32_MIN);
  EXPECT_EQ(ShiftLeftWord(0x80000001u, 1), 2u);
  EXPECT_EQ(ShiftRightArith(-256, 4), -16);
  EXPECT_EQ(ShiftRightArith(-1, 31), -1);
  EXPECT_EQ(ShiftRightArith(64, 36), 4);
  // Shifting rounds down: -9 / 8 is -1.125 and gives -2, where integer division would give -1.
  EXPECT_EQ(ShiftRight3(-9), -2);
  EXPECT_EQ(ShiftRight8(-257), -2);
  EXPECT_EQ(ShiftRight14(1 << 20), 64);
}

TEST(IntMath, RangeBoundsInEitherOrder) {
  EXPECT_TRUE(IsIntegerInRange(5, 10, 1));
  EXPECT_TRUE(IsIntegerInRange(5, 1, 10));
  EXPECT_TRUE(IsIntegerInRange(10, 10, 1));
  EXPECT_FALSE(IsIntegerInRange(11, 10, 1));
  EXPECT_TRUE(IsLongWordInRange(0xF0000000u, 0xFFFFFFFFu, 1u));  // unsigned compare
  // Read as signed, the bounds would be -1 and 1 and would wrongly let 0 in.
  EXPECT_FALSE(IsLongWordInRange(0u, 0xFFFFFFFFu, 1u));
  EXPECT_TRUE(IsSingleInRange(0.5f, 1.0f, 0.0f));
  EXPECT_FALSE(IsDoubleInRange(-0.5, 1.0, 0.0));
  EXPECT_TRUE(IsExtendedInRange(1.0L, 1.0L, 1.0L));
}

TEST(IntQuickSort, SortsAscendingWithDuplicatesAndExtremes) {
  std::vector<std::vector<int32_t>> inputs = {
      {},
      {5},
      {2, 1},
      {3, 3, 3, 3},
      {9, -1, 4, INT32_MIN, INT32_MAX, 0, 4, -1, 7, 2},
  };
  std::vector<int32_t> big;
  uint32_t seed = 12345;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The shift leaves 24 bits, so the cast cannot turn negative and the values lie in 0..49; a
    // thousand of them must repeat.
    big.push_back(static_cast<int32_t>(seed >> 8) % 50);
  }
  inputs.push_back(big);
  for (auto values : inputs) {
    auto expected = values;
    std::sort(expected.begin(), expected.end());
    IntQuickSort(values.data(), static_cast<int32_t>(values.size()));
    EXPECT_EQ(values, expected);
  }
  int32_t untouched[] = {3, 1};
  // The count decides, not the array: with a count of 1 the second element is not touched and 3
  // stays first.
  IntQuickSort(untouched, 1);
  EXPECT_EQ(untouched[0], 3);
}
