// The 32-bit drawers of things: the classic fuzz (three quarters of the
// neighbour) and the darkening (seven eighths of the pixel), their row
// limits and the cycle, and the wide plain and translated columns.
#include <gtest/gtest.h>

#include "Base/v_palettes.h"
#include "column_frame.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_widecolumns.h"

namespace {

// Runs the 32-bit fuzz, darkening and wide column drawers into a small private frame and checks
// pixels against colours computed on the side. SetUp redirects the global viewrowstart32 to that
// frame and swaps Palette32 for a pattern whose channels differ; TearDown puts both back. Tests
// set the run and width in columnstate, draw, and compare with Original32, which gives any pixel's
// starting colour without keeping a copy of the frame. The fuzz tests also follow FuzzPosition,
// the cycle shared by successive draws.
class ThingDrawers32 : public TColumnFrameTest {
 protected:
  void SetUp() override {
    TColumnFrameTest::SetUp();
    R_InitPrecalc();
    savedrows32 = viewrowstart32;
    viewrowstart32.clear();
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart32.push_back(frame32.data() + y * WIDTH);
    Refill32();
    // The palette is a global that outlives the test, so it is saved before the loop overwrites
    // it.
    std::copy(std::begin(Palette32), std::end(Palette32), savedpalette.begin());
    for (uint32_t i = 0; i < 256; i++) {
      // Entry 2 becomes 0x02FD06, so swapped channels would show. The matching entry in colours is
      // 0xC0020202, whose top byte tells the two tables apart.
      Palette32[i] = i << 16 | (255 - i) << 8 | (i * 3 & 255);
      colours[i] = 0xC0000000u | i * 0x010101u;
    }
    columnstate.col_colormap32 = colours.data();
    columnstate.col_light32 = 0x10000;
  }
  void TearDown() override {
    viewrowstart32 = savedrows32;
    std::copy(savedpalette.begin(), savedpalette.end(), std::begin(Palette32));
    R_ShutDownPrecalc();
    TColumnFrameTest::TearDown();
  }
  // Each pixel holds a colour of its own, top byte set.
  void Refill32() {
    for (int32_t y = 0; y < HEIGHT; y++)
      for (int32_t x = 0; x < WIDTH; x++) frame32[static_cast<size_t>(y * WIDTH + x)] = Original32(x, y);
  }
  // Pixel (2, 6) starts as 0x5A183C41. The drawers tested here leave a top byte of 0 or 0xC0, so a
  // drawn pixel counts as changed even if its colour happens to match.
  static uint32_t Original32(int32_t x, int32_t y) {
    return 0x5A000000u | static_cast<uint32_t>(y * 4) << 16 | static_cast<uint32_t>(x * 30) << 8 | 0x41;
  }
  uint32_t At32(int32_t x, int32_t y) const { return frame32[static_cast<size_t>(y * WIDTH + x)]; }
  int32_t Changed32() const {
    int32_t n = 0;
    for (int32_t y = 0; y < HEIGHT; y++)
      for (int32_t x = 0; x < WIDTH; x++) n += At32(x, y) != Original32(x, y);
    return n;
  }

  std::array<uint32_t, WIDTH * HEIGHT> frame32{};
  std::array<uint32_t, 256> colours{}, savedpalette{};
  std::vector<uint32_t*> savedrows32;
};

// The mask drops bits shifted in from the neighbouring channel, and 31 * 7 = 217 still fits a
// byte, so no channel carries into the next. 0x5A183C41 gives 0x153138.
constexpr uint32_t Darkened(uint32_t c) { return ((c >> 3) & 0x1F1F1F) * 7; }
// 0xC000 is three quarters in 16.16, and each channel rounds down by itself: 255 gives 191, and
// 191 gives 143. The top byte is dropped.
constexpr uint32_t Quarters(uint32_t c) {
  return ((c >> 16 & 255) * 0xC000 >> 16) << 16 | ((c >> 8 & 255) * 0xC000 >> 16) << 8 | ((c & 255) * 0xC000 >> 16);
}

TEST_F(ThingDrawers32, FuzzRunsKeepTheRowLimitsAndOnlyTheClassicOneCycles) {
  struct Case {
    int32_t yl, yh, drawnyl, drawnyh, pixels;
  };
  // The classic fuzz reads the row above or below, which the first and last rows do not both have.
  // Row 0 alone is cut to 1..0, an empty run.
  const Case cases[] = {{0, 5, 1, 5, 5}, {3, HEIGHT - 1, 3, HEIGHT - 2, HEIGHT - 4}, {0, 0, 1, 0, 0}, {2, 4, 2, 4, 3}};
  for (const bool classic : {true, false})
    for (const Case& k : cases) {
      Refill32();
      // Starting the cycle at 0 lets its final position stand for the number of pixels fuzzed.
      R_ResetFuzzPosition();
      Run(k.yl, k.yh);
      classic ? R_DrawColumnFuzzClassic32() : R_DrawColumnFuzzDarken32();
      EXPECT_EQ(columnstate.col_yl, k.drawnyl) << classic << " " << k.yl << ".." << k.yh;
      EXPECT_EQ(columnstate.col_yh, k.drawnyh) << classic << " " << k.yl << ".." << k.yh;
      EXPECT_EQ(Changed32(), k.pixels) << classic << " " << k.yl << ".." << k.yh;
      EXPECT_EQ(FuzzPosition, classic ? k.pixels % FUZZTABLE : 0);
    }
}

TEST_F(ThingDrawers32, ClassicFuzzTakesThreeQuartersOfTheNeighbourAndDarkenSevenEighthsOfThePixel) {
  // Offsets 0 and 1: the row below, then the row above (already fuzzed).
  frame32[static_cast<size_t>(6 * WIDTH + 2)] = 0xFFFFFFFFu;
  Run(5, 6);
  R_DrawColumnFuzzClassic32();
  EXPECT_EQ(At32(2, 5), 0xBFBFBFu);  // a white neighbour gives 191
  // Row 6 reads row 5 after it was written, so the factor applies twice: 255, then 191, then 143.
  EXPECT_EQ(At32(2, 6), Quarters(0xBFBFBFu));
  Refill32();
  frame32[static_cast<size_t>(5 * WIDTH + 2)] = 0xFFFFFFFFu;
  // A position other than 0 shows that darkening neither advances nor resets the cycle. The run is
  // still 5..6, as neither limit cut it.
  FuzzPosition = 7;
  R_DrawColumnFuzzDarken32();
  EXPECT_EQ(At32(2, 5), 0xD9D9D9u);  // white gives 217
  EXPECT_EQ(At32(2, 6), Darkened(Original32(2, 6)));
  EXPECT_EQ(FuzzPosition, 7);
}

TEST_F(ThingDrawers32, WideFuzzRunsCoverTheirWidthAndTheClassicOneAdvancesPerPixel) {
  columnstate.col_width = 3;
  Run(5, 6);
  R_DrawWideColumnFuzzClassic32();
  EXPECT_EQ(FuzzPosition, 6);
  EXPECT_EQ(Changed32(), 6);
  // Row 5 used offsets 0, 1, 2: below, above, below.
  EXPECT_EQ(At32(2, 5), Quarters(Original32(2, 6)));
  // This pixel settles the order: going across the row it takes offset 1, the row above; going
  // down the columns it would take offset 2, the row below.
  EXPECT_EQ(At32(3, 5), Quarters(Original32(3, 4)));
  EXPECT_EQ(At32(4, 5), Quarters(Original32(4, 6)));
  Refill32();
  R_DrawWideColumnFuzzDarken32();
  // Still 6 from the classic draw, since darkening leaves the position alone.
  EXPECT_EQ(FuzzPosition, 6);
  for (int32_t x = 2; x <= 4; x++)
    for (int32_t y = 5; y <= 6; y++) EXPECT_EQ(At32(x, y), Darkened(Original32(x, y))) << x << " " << y;
}

TEST_F(ThingDrawers32, AWidePlainColumnOfWidthOneIsThePaletteDrawer) {
  for (const int32_t light : {0x10000, 0x8000, -1}) {
    columnstate.col_light32 = light;
    Run(1, 9);
    R_DrawPaletteColumn32();
    const auto single = frame32;
    Refill32();
    columnstate.col_width = 1;
    R_DrawWideColumnPlain32();
    EXPECT_TRUE(frame32 == single) << light;
    // Ties the shared result to the palette, so two drawers wrong in the same way would not pass.
    // Row 1 lies above the centre, and the mask wraps its negative texel row to the end of the
    // 128.
    EXPECT_EQ(At32(2, 1), R_LightColour32(Palette32[texels[static_cast<size_t>(1 - centery) & 127]], light));
    Refill32();
  }
}

TEST_F(ThingDrawers32, WideColumnsRepeatEachRowsColourAcrossTheRow) {
  columnstate.col_width = 4;
  columnstate.col_iscale = 1 << 15;  // each texel over two rows
  Run(4, 7);
  R_DrawWideColumnPlain32();
  for (int32_t y = 4; y <= 7; y++) {
    const uint32_t want = R_LightColour32(Palette32[(y - 4) / 2], 0x10000);
    for (int32_t x = 2; x < 6; x++) EXPECT_EQ(At32(x, y), want) << x << " " << y;
    EXPECT_EQ(At32(1, y), Original32(1, y));
    EXPECT_EQ(At32(6, y), Original32(6, y));
  }
  // Drawn over the plain column without a refill: the run and width are unchanged, so the total
  // stays at 4 columns by 4 rows, 16 pixels.
  R_DrawWideColumnTranslated32();
  // The translation, then the 32-bit colours, all 32 bits.
  for (int32_t x = 2; x < 6; x++) EXPECT_EQ(At32(x, 6), colours[1 ^ 1]) << x;
  EXPECT_EQ(At32(2, 4), colours[0 ^ 1]);
  EXPECT_EQ(Changed32(), 16);
}

}  // namespace
