// The 32-bit light factor tables and their companions.
#include <gtest/gtest.h>

#include <cstdint>

#include "render_soft/core/r_precalc.h"

namespace {

// Checks the light factor tables that R_InitPrecalc builds before each test and R_ShutDownPrecalc
// releases after it. The first tests pin single table entries and the choice of a level from a
// factor. Then R_LitColour32, which works without the tables, is held to their sums, so a change
// to one side must be matched in the other.
class Precalc : public ::testing::Test {
 protected:
  void SetUp() override { R_InitPrecalc(); }
  void TearDown() override { R_ShutDownPrecalc(); }
};

TEST_F(Precalc, ChannelTablesScaleAndPlaceEachChannel) {
  struct Case {
    int32_t level, c, blue;
  };
  // An entry is level * c / 256 rounded down: 128 * 255 = 32640 gives 127, and 37 * 99 = 3663
  // gives 14. Full level thus turns 255 into 254.
  for (const Case& k : {Case{255, 255, 254}, Case{0, 200, 0}, Case{128, 255, 127}, Case{255, 1, 0}, Case{37, 99, 14}}) {
    const TColorFactorLevel& t = ColorFactorTables[k.level];
    EXPECT_EQ(t.blue[k.c], k.blue) << k.level << " " << k.c;
    EXPECT_EQ(t.green[k.c], k.blue << 8);
    EXPECT_EQ(t.red[k.c], k.blue << 16);
  }
}

TEST_F(Precalc, FactorPicksItsLevel) {
  struct Case {
    int32_t factor, level;
  };
  // The level is the factor divided by 256, held at 255. Negative factors also take level 255.
  for (const Case& k : {Case{0x80, 0}, Case{0x100, 1}, Case{0x8000, 128}, Case{0xFFFF, 255}, Case{0x10000, 255},
                        Case{0x7FFFFFFF, 255}, Case{-1, 255}, Case{-0x10000, 255}}) {
    const int32_t *blue = nullptr, *green = nullptr, *red = nullptr;
    R_GetColorFactorTables(k.factor, blue, green, red);
    EXPECT_EQ(blue, ColorFactorTables[k.level].blue) << k.factor;
    EXPECT_EQ(green, ColorFactorTables[k.level].green) << k.factor;
    EXPECT_EQ(red, ColorFactorTables[k.level].red) << k.factor;
  }
}

// The drawers light by arithmetic: every channel value at every factor level
// (each channel with a different value, the top byte set) as the tables sum.
TEST_F(Precalc, LitColourIsTheSumOfTheTables) {
  for (const int32_t factor : {0x7FFFFFFF, -1}) EXPECT_EQ(R_ColorFactorLevel(factor), 255u);
  for (int32_t level = 0; level < 256; level++) {
    EXPECT_EQ(R_ColorFactorLevel(level << 8 | 0xFF), static_cast<uint32_t>(level));
    const TColorFactorLevel& t = ColorFactorTables[level];
    for (uint32_t v = 0; v < 256; v++) {
      // Multiplying by 7, an odd number, still reaches all 256 red values as v runs.
      const uint32_t b = v, g = 255 - v, r = (v * 7 + 3) & 0xFF;
      // The table sums have no top byte, so 0xA5 must not show in the result.
      const uint32_t colour = 0xA5000000u | r << 16 | g << 8 | b;
      ASSERT_EQ(R_LitColour32(colour, static_cast<uint32_t>(level)),
                static_cast<uint32_t>(t.blue[b] + t.green[g] + t.red[r]))
          << level << " " << v;
    }
  }
}

TEST_F(Precalc, CompanionTables) {
  // The index runs to 765 = 3 * 255 and the grey falls by one for every six steps: 255 - 765 / 6 =
  // 128, or 0x80.
  EXPECT_EQ(GreyRamp32[0], 0xFFFFFFu);
  EXPECT_EQ(GreyRamp32[5], 0xFFFFFFu);
  EXPECT_EQ(GreyRamp32[6], 0xFEFEFEu);
  EXPECT_EQ(GreyRamp32[765], 0x808080u);
  EXPECT_EQ(ReplicatedByte32[0], 0u);
  EXPECT_EQ(ReplicatedByte32[0x5A], 0x5A5A5A5Au);
  EXPECT_EQ(ReplicatedByte32[255], 0xFFFFFFFFu);
  EXPECT_EQ(ReplicatedByte16[0x5A], 0x5A5Au);
  EXPECT_EQ(HalfByteTable[0], 0);
  // An entry is half its index, rounded down.
  EXPECT_EQ(HalfByteTable[255], 127);
  EXPECT_EQ(HalfByteTable[510], 255);
  EXPECT_EQ(HalfByteTable[511], 255);
}

}  // namespace
