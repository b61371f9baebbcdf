// The solid-colour block and pixel drawers against a plain fill of the same
// rectangle, in both depths, with the lit and the inverse-grey colours, on
// rows a pitch wider than the view apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "Base/v_palettes.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_colorcolumns.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "resources/v_video.h"

namespace {

// Points the renderer's row tables at two small frames owned by the fixture, runs a drawer and
// compares the result with an expected copy. Block loads the shared columnstate that the drawers
// read, and Filled paints the same pixels into a snapshot, which has to be taken after Refill and
// before the draw. Lit works out the expected 32-bit colour from the channel tables. Where whole
// frames are compared, a stray write fails even in the five columns beyond the view.
constexpr int32_t W = 72, H = 12;

class ColorColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    R_InitPrecalc();
    saved8 = viewrowstart8;
    saved32 = viewrowstart32;
    savedcolumns = viewcolumnoffset;
    std::copy(std::begin(Palette32), std::end(Palette32), savedpalette.begin());
    // Cleared first, since push_back below would otherwise append the test rows behind the real
    // ones and leave row 0 on the old screen.
    viewrowstart8.clear();
    viewrowstart32.clear();
    // Rows further apart than the view is wide, as on a real screen.
    for (int32_t y = 0; y < H; y++) {
      viewrowstart8.push_back(frame8.data() + y * PITCH);
      viewrowstart32.push_back(frame32.data() + y * PITCH);
    }
    savedpitch = Screen32Pitch;
    Screen32Pitch = PITCH * 4;
    viewcolumnoffset.resize(W);
    // Column x sits at offset x, so pixel (x, y) is element y * PITCH + x, as Filled expects.
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    for (uint32_t i = 0; i < 256; i++) {
      // The channels run differently so that swapped ones show: entry 0x3C has red 60, green 195
      // and blue 420 & 255 = 164.
      Palette32[i] = i << 16 | (255 - i) << 8 | (i * 7 & 255);
      colormap[i] = static_cast<uint8_t>(i ^ 0x55);
    }
    // The light cases need channels of exactly 0 and 255, which the pattern does not give at these
    // two entries.
    Palette32[0] = 0;
    Palette32[255] = 0xFFFFFF;
    columnstate = {};
    columnstate.col_colormap = colormap.data();
    columnstate.col_light32 = 0x10000;
    Refill();
  }
  void TearDown() override {
    // The row pointers lead into this fixture's arrays, so they must be put back before it is
    // destroyed.
    viewrowstart8 = saved8;
    viewrowstart32 = saved32;
    viewcolumnoffset = savedcolumns;
    Screen32Pitch = savedpitch;
    std::copy(savedpalette.begin(), savedpalette.end(), std::begin(Palette32));
    columnstate = {};
    R_ShutDownPrecalc();
  }
  void Refill() {
    for (int32_t i = 0; i < PITCH * H; i++) {
      frame8[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 3 + 1);
      // Expected colours have a zero top byte, so 0xA5 marks an untouched pixel; the index below
      // it makes each one distinct.
      frame32[static_cast<size_t>(i)] = 0xA5000000u | static_cast<uint32_t>(i);
    }
  }
  void Block(int32_t x, int32_t width, int32_t yl, int32_t yh, uint8_t index) {
    colour = index;
    columnstate.col_source = &colour;
    columnstate.col_x = x;
    columnstate.col_width = width;
    columnstate.col_yl = yl;
    columnstate.col_yh = yh;
  }
  // The frames as they must be after a block of these pixels.
  template <typename T, size_t N>
  static std::array<T, N> Filled(std::array<T, N> before, int32_t x, int32_t width, int32_t yl, int32_t yh, T pixel) {
    // Both end rows are included. A width of 0 or a bottom row smaller than the top leaves the
    // copy unchanged.
    for (int32_t y = yl; y <= yh; y++)
      for (int32_t i = x; i < x + width; i++) before[static_cast<size_t>(y * PITCH + i)] = pixel;
    return before;
  }

  static constexpr int32_t PITCH = W + 5;
  std::array<uint8_t, PITCH * H> frame8{};
  std::array<uint32_t, PITCH * H> frame32{};
  std::array<uint8_t, 256> colormap{};
  std::array<uint32_t, 256> savedpalette{};
  std::vector<uint8_t*> saved8;
  std::vector<uint32_t*> saved32;
  std::vector<int32_t> savedcolumns;
  int32_t savedpitch = 0;
  uint8_t colour = 0;
};

// Palette entry i through the channel tables of full light.
uint32_t Lit(uint8_t i) {
  const int32_t *blue = nullptr, *green = nullptr, *red = nullptr;
  R_GetColorFactorTables(0x10000, blue, green, red);
  const uint32_t p = Palette32[i];
  // The values can be added because each keeps to its own byte.
  return static_cast<uint32_t>(blue[p & 255] + green[p >> 8 & 255] + red[p >> 16 & 255]);
}

TEST_F(ColorColumns, EveryWidthAndHeightFillsExactlyItsRectangle) {
  const int32_t heights[][2] = {{3, 3}, {4, 5}, {0, H - 1}, {2, 10}, {1, 9}};
  // Width 0 must leave both frames as they were. The row pairs cover one row, two, the full
  // height, and nine rows from an even and an odd start.
  for (int32_t width = 0; width <= 66; width++)
    for (const auto& rows : heights) {
      const int32_t x = width > 60 ? 0 : 3;
      Refill();
      const auto before8 = frame8;
      const auto before32 = frame32;
      Block(x, width, rows[0], rows[1], 0x3C);
      const uint32_t lit = Lit(0x3C);
      R_DrawColorColumn8();
      R_DrawColorColumn32();
      EXPECT_EQ(frame8, Filled(before8, x, width, rows[0], rows[1], static_cast<uint8_t>(0x3C ^ 0x55)))
          << width << " " << rows[0] << ".." << rows[1];
      EXPECT_EQ(frame32, Filled(before32, x, width, rows[0], rows[1], lit)) << width << " " << rows[0] << ".." << rows[1];
    }
}

TEST_F(ColorColumns, TheGeneratedMembersMatchTheGenericFill) {
  EXPECT_EQ(ColorColumns32[0], nullptr);
  for (int32_t width = 1; width <= COLORCOLUMNWIDTHS; width++) {
    Refill();
    const auto before = frame32;
    // The block ends at the view's last column, so one pixel too many lands in the gap between
    // rows. Seven rows from row 2 end at row 8.
    Block(W - width, width, 2, 0, 9);  // the member takes its row count, not col_yh
    ColorColumns32[static_cast<size_t>(width)](7);
    EXPECT_EQ(frame32, Filled(before, W - width, width, 2, 8, Lit(9))) << width;
  }
}

TEST_F(ColorColumns, ABottomAboveTheTopDrawsNothing) {
  for (const int32_t width : {1, 2, 8, 64, 65}) {
    Refill();
    const auto before8 = frame8;
    const auto before32 = frame32;
    // Rows 5 to 4 give a count of 4 - 5 + 1 = 0.
    Block(0, width, 5, 4, 7);
    R_DrawColorColumn8();
    R_DrawColorColumn32();
    EXPECT_EQ(frame8, before8) << width;
    EXPECT_EQ(frame32, before32) << width;
  }
}

TEST_F(ColorColumns, TheLightFactorScalesAndTheInverseMapTurnsWhiteIntoGrey) {
  struct Case {
    int32_t light;
    uint8_t index;
    uint32_t pixel;
  };
  const Case cases[] = {
      {-1, 255, 0x808080},          // 255 - 765 div 6
      {-1, 0, 0xFFFFFF},            // black: 255 - 0
      {0x10000, 255, 0xFEFEFE},     // full light: level 255, (255 x 255) >> 8
      {0x8000, 255, 0x7F7F7F},      // half: (128 x 255) >> 8
      {0, 255, 0x000000},
  };
  for (const Case& k : cases) {
    for (const int32_t width : {1, 3, 65}) {
      Refill();
      Block(1, width, 0, 2, k.index);
      columnstate.col_light32 = k.light;
      R_DrawColorColumn32();
      // Columns 1 to width are drawn, so these two are the first and last pixel of row 1.
      EXPECT_EQ(frame32[static_cast<size_t>(PITCH + 1)], k.pixel) << k.light << " " << int{k.index} << " " << width;
      EXPECT_EQ(frame32[static_cast<size_t>(PITCH + width)], k.pixel) << k.light << " " << width;
    }
  }
}

TEST_F(ColorColumns, PixelsLandAtTheirViewPositionAlone) {
  // The pixel drawers take their position as arguments, so pixel (0, 0), which this block names,
  // must stay untouched.
  Block(0, 1, 0, 0, 0x21);
  columnstate.col_light32 = -1;
  const auto before8 = frame8;
  const auto before32 = frame32;
  R_DrawColorPixel8(W - 1, H - 1);
  R_DrawColorPixel32(5, 7);
  EXPECT_EQ(frame8, Filled(before8, W - 1, 1, H - 1, H - 1, static_cast<uint8_t>(0x21 ^ 0x55)));
  const uint32_t p = Palette32[0x21];
  // Light -1 picks the grey by channel sum: 33 + 222 + 231 = 486, and 255 - 486 div 6 = 174.
  const uint32_t grey = GreyRamp32[(p & 255) + (p >> 8 & 255) + (p >> 16 & 255)];
  EXPECT_EQ(frame32, Filled(before32, 5, 1, 7, 7, grey));
}

TEST_F(ColorColumns, TheDrawerSlotsRunTheBlockDrawers) {
  Block(2, 5, 1, 3, 4);
  const auto before8 = frame8;
  const auto before32 = frame32;
  for (const DrawerId d : {DrawerId::R_DrawColorColumn8, DrawerId::R_DrawColorColumn32}) EXPECT_TRUE(R_ColumnDrawerBuilt(d));
  // Both slots read the same columnstate, so the first run must not alter what the second needs.
  R_RunColumnDrawer(DrawerId::R_DrawColorColumn8);
  R_RunColumnDrawer(DrawerId::R_DrawColorColumn32);
  EXPECT_EQ(frame8, Filled(before8, 2, 5, 1, 3, static_cast<uint8_t>(4 ^ 0x55)));
  EXPECT_EQ(frame32, Filled(before32, 2, 5, 1, 3, Lit(4)));
}

}  // namespace
