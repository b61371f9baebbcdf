// The light halo column drawers: each pixel's channels multiplied by the
// 16.16 factor of its row, saturating, the top byte cleared, on the drawer
// test bench.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "drawer_bench.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_lightcolumns.h"
#include "render_soft/r_state.h"

namespace {

using TDrawer = void (*)();

// Compares the halo drawers with a plain model of the same arithmetic. Scale and Boosted work out
// the wanted pixel, the members table pairs the one-column and wide drawers of a colour with its
// channel mask, and the bench holds the wanted picture beside the drawn one. The drawers take
// their input from the global columnstate, which the fixture points at its own factor table, so
// the bench and the column fields must be set before a drawer is called.
uint32_t Scale(uint32_t channel, uint32_t factor) { return std::min<uint32_t>(255, channel * factor >> 16); }

// mask: bit 0 blue, 1 green, 2 red.
uint32_t Boosted(uint32_t pixel, uint32_t factor, uint32_t mask) {
  // Only three channels are copied into a zero, which is what clears the top byte even when the
  // mask leaves a channel alone.
  uint32_t out = 0;
  for (uint32_t i = 0; i < 3; i++) {
    const uint32_t c = pixel >> (8 * i) & 0xFF;
    out |= (mask >> i & 1 ? Scale(c, factor) : c) << (8 * i);
  }
  return out;
}

struct TMember {
  const char* name;
  TDrawer column, wide;
  uint32_t mask;
};
const TMember members[] = {
    {"white", R_DrawLightColumn32_White, R_DrawWideColumnLightWhite32, 7},
    {"red", R_DrawLightColumn32_Red, R_DrawWideColumnLightRed32, 4},
    {"green", R_DrawLightColumn32_Green, R_DrawWideColumnLightGreen32, 2},
    {"blue", R_DrawLightColumn32_Blue, R_DrawWideColumnLightBlue32, 1},
    {"yellow", R_DrawLightColumn32_Yellow, R_DrawWideColumnLightYellow32, 6},
};

class LightColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    // A different factor in each entry, from 1.0 up to about 3.7, makes a drawer that reads the
    // wrong entry show up in the picture.
    for (uint32_t i = 0; i < 256; i++) factors[i] = 0x10000 + i * 700;
    columnstate = {};
    columnstate.col_source32 = factors.data();
    columnstate.col_iscale = 0x8000;
    columnstate.col_texturemid = 0;
  }
  // The state points into this fixture's factors, so it is cleared before they are destroyed.
  void TearDown() override { columnstate = {}; }
  // The factor row `y` reads.
  uint32_t FactorAt(int32_t y) const {
    // Unsigned arithmetic lets rows above the centre wrap instead of going negative. With centery
    // 12 and a step of one half, row 3 is at -4.5, which reads entry 251.
    const uint32_t pos = static_cast<uint32_t>(columnstate.col_texturemid) +
                         static_cast<uint32_t>(y - centery) * static_cast<uint32_t>(columnstate.col_iscale);
    return factors[pos >> 16 & 255];
  }
  std::array<uint32_t, 256> factors{};
};

TEST_F(LightColumns, EveryMemberMultipliesItsChannelsOnlyInsideItsRows) {
  for (const TMember& m : members) {
    for (int32_t width : {1, 3}) {
      TDrawerBench bench(8, 24, 12);
      columnstate.col_x = 2;
      columnstate.col_yl = 3;
      columnstate.col_yh = 20;
      columnstate.col_width = width;
      // The wanted pixels are worked out before the drawer runs, because it overwrites the pixels
      // it reads.
      for (int32_t y = 3; y <= 20; y++)
        for (int32_t x = 2; x < 2 + width; x++) bench.Expected(x, y) = Boosted(bench.At(x, y), FactorAt(y), m.mask);
      (width == 1 ? m.column : m.wide)();
      EXPECT_EQ(bench.FirstDifference(), std::nullopt) << m.name << " width " << width;
    }
  }
}

TEST_F(LightColumns, ChannelFacts) {
  const struct {
    uint32_t pixel, factor, mask, expected;
  } cases[] = {
      // 0x10000 keeps the channels and clears the top byte.
      {0xFF123456, 0x10000, 7, 0x00123456},
      {0x00C86464, 0x18000, 7, 0x00FF9696},  // 200 -> 255, 100 -> 150
      // The red member keeps blue and green even when red saturates.
      {0x00F01020, 0x20000, 4, 0x00FF1020},
      {0x00F01020, 0x20000, 6, 0x00FF2020},
      {0x00F01020, 0x20000, 1, 0x00F01040},
  };
  for (const auto& c : cases) {
    TDrawerBench bench(4, 8, 4);
    // One factor in all entries makes the result independent of the row.
    factors.fill(c.factor);
    const TMember* member = nullptr;
    // Each mask in the cases must occur in members, or the pointer stays null.
    for (const TMember& m : members) if (m.mask == c.mask) member = &m;
    columnstate.col_x = 1;
    columnstate.col_yl = columnstate.col_yh = 5;
    bench.Expected(1, 5) = c.expected;
    // The pixel goes straight into the frame, since the case needs its own top byte and channels
    // there.
    viewrowstart32[5][viewcolumnoffset[1]] = c.pixel;
    member->column();
    EXPECT_EQ(bench.At(1, 5), c.expected) << std::hex << c.pixel << " " << c.factor;
    EXPECT_EQ(bench.FirstDifference(), std::nullopt);
  }
}

TEST_F(LightColumns, FractionsWrapAt256AndAnEmptyRangeDrawsNothing) {
  TDrawerBench bench(4, 8, 4);
  factors.fill(0x20000);
  // Entry 256 wraps to entry 0, the one factor of 1.0 in the table; a read of another entry would
  // double the channels.
  factors[0] = 0x10000;
  columnstate.col_x = 0;
  columnstate.col_yl = columnstate.col_yh = 4;
  columnstate.col_texturemid = 0x1008000;  // 256.5
  const uint32_t before = bench.At(0, 4);
  R_DrawLightColumn32_White();
  EXPECT_EQ(bench.At(0, 4), before & 0xFFFFFF);
  // The last row is now above the first, so neither drawer may write a pixel.
  columnstate.col_yh = 3;
  // The draw above changed a pixel, so the picture is filled afresh before it is compared.
  bench.Fill();
  R_DrawLightColumn32_White();
  R_DrawWideColumnLightYellow32();
  EXPECT_EQ(bench.FirstDifference(), std::nullopt);
}

}  // namespace
