/*
 * Checks gamma tables, palette colour packing, frame size limits and the size of the 32-bit screen
 * block by comparing results with fixed numbers, without opening a window. The tests share one
 * piece of global state, usegamma, which the clamping test changes and then puts back.
 */
#include <gtest/gtest.h>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"

namespace {

TEST(GammaTable, CurvesPassTheirPointsAndNeverFall) {
  const int32_t inputs[10] = {0, 1, 2, 3, 15, 31, 63, 127, 191, 255};
  // Expected brightness for each gamma row at the ten inputs above; row 4, for example, lifts
  // input 1 to 23.
  const uint8_t points[5][10] = {
      {1, 2, 3, 4, 16, 32, 64, 128, 191, 255},     {2, 4, 5, 7, 23, 41, 76, 139, 198, 255},
      {4, 7, 9, 11, 32, 54, 90, 152, 206, 255},    {8, 12, 16, 19, 45, 70, 107, 165, 213, 255},
      {16, 23, 28, 32, 64, 90, 128, 180, 221, 255},
  };
  for (int32_t row = 0; row < NUMGAMMAROWS; row++) {
    SCOPED_TRACE(row);
    for (int32_t p = 0; p < 10; p++) EXPECT_EQ(GammaTable[row][inputs[p]], points[row][p]);
    for (int32_t i = 1; i < 256; i++) ASSERT_LE(GammaTable[row][i - 1], GammaTable[row][i]) << i;
    // Each row is at least as bright as the one before.
    if (row > 0)
      for (int32_t i = 0; i < 256; i++) ASSERT_GE(GammaTable[row][i], GammaTable[row - 1][i]) << i;
  }
}

TEST(GammaTable, RowFollowsUsegammaClamped) {
  const int32_t saved = usegamma;
  const int32_t settings[][2] = {{0, 0}, {3, 3}, {4, 4}, {-2, 0}, {9, 4}};
  for (const auto& s : settings) {
    usegamma = s[0];
    EXPECT_EQ(V_GammaRow(), GammaTable[s[1]].data()) << s[0];
  }
  // The checks in the loop are EXPECT, which do not leave the function, so this restore is reached
  // even after a mismatch.
  usegamma = saved;
}

TEST(PaletteColour, PacksRedGreenBlueWithOrWithoutGamma) {
  const uint8_t palette[6] = {1, 2, 3, 0xFE, 0x80, 0x0F};
  EXPECT_EQ(V_PaletteColour(palette, 1, nullptr), 0xFE800Fu);
  // Each channel goes through the gamma row before packing: 1, 2, 3 become 23, 28, 32, which is
  // 0x17, 0x1C, 0x20.
  EXPECT_EQ(V_PaletteColour(palette, 0, GammaTable[4].data()), 0x171C20u);
}

struct LimitCase {
  int32_t width, height, limitedwidth, limitedheight;
};

TEST(FrameSize, StaysInsideTheDrawersLimits) {
  // Odd sizes drop to the even number below (641 to 640), small ones rise to 320 x 200, large ones
  // stop at 4096 x 3072, and the height may not exceed the width (800 x 1200 gives 800 x 800).
  const LimitCase cases[] = {
      {640, 400, 640, 400},   {641, 401, 640, 400},    {100, 100, 320, 200},
      {5000, 4000, 4096, 3072}, {800, 1200, 800, 800}, {320, 3072, 320, 320},
      {1278, 960, 1278, 960}, {4097, 3073, 4096, 3072},
  };
  for (const LimitCase& c : cases) {
    int32_t w = c.width, h = c.height;
    I_LimitFrameSize(w, h);
    EXPECT_EQ(w, c.limitedwidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.limitedheight) << c.width << "x" << c.height;
  }
}

TEST(Screen32Block, HasSpareRowsRoundedDownToPages) {
  // A row takes 640 * 4 = 2560 bytes, so 420 rows need 262.5 pages; the half page is dropped.
  EXPECT_EQ(I_Screen32BlockSize(640, 400), 262 * 4096);  // 19.2 spare rows
  const int64_t size = I_Screen32BlockSize(1278, 960);
  EXPECT_EQ(size % 4096, 0);
  EXPECT_LE(size, int64_t(1278) * 980 * 4);
  EXPECT_GT(size, int64_t(1278) * 980 * 4 - 4096);
  // The spare rows can be fewer than 20, never none.
  EXPECT_GT(size, int64_t(1278) * 960 * 4);
}

}  // namespace
