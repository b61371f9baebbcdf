/*
 * Checks rectangle copies between the numbered screens: plain, masked and blended, scaled and
 * unscaled, into 8-bit and 32-bit frames. A test calls Frame to set up the screens, writes a
 * pattern into a source screen, copies, and compares destination pixels with the source pixel that
 * the scaling arithmetic should pick. Frame has to come before the pattern, whose extent follows
 * the sizes of the current screens. The usual pattern holds no 0, so a 0 on a cleared 8-bit screen
 * means that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include "resources/t_colors.h"
#include "resources/v_copyrect.h"
#include "v_draw_fixture.h"

namespace {

using Copies = TDrawTest;

// Screen 4's pixel (x, y): the column below 250 and the row folded in above.
uint8_t Source(int32_t x, int32_t y) { return static_cast<uint8_t>(1 + (x + 7 * y) % 250); }

// Values run from 1 to 250, so no source pixel can pass for an untouched 0 or for the colour that
// masked copies skip; (319, 199) gives 1 + 1712 % 250 = 213.
void FillSource(int32_t screen) {
  for (int32_t y = 0; y < V_GetScreenHeight(screen); y++)
    for (int32_t x = 0; x < V_GetScreenWidth(screen); x++) TDrawTest::At(screen, x, y) = Source(x, y);
}

TEST_F(Copies, UnscaledCopiesKeepEachScreensPitch) {
  Frame(640, 400);
  FillSource(3);
  V_CopyRect(10, 20, 3, 30, 5, 100, 300, 5, false);
  for (int32_t y = 0; y < 5; y++)
    for (int32_t x = 0; x < 30; x++) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(At(5, 100 + x, 300 + y), Source(10 + x, 20 + y));
    }
  // The rectangle covers columns 100 to 129 and rows 300 to 304; these three pixels are its
  // neighbours to the right, left and below.
  EXPECT_EQ(At(5, 130, 300), 0);
  EXPECT_EQ(At(5, 99, 300), 0);
  EXPECT_EQ(At(5, 100, 305), 0);
  // Screen 4 to screen 3 are the same size: scaling does not apply.
  FillSource(4);
  V_CopyRect(0, 0, 4, 320, 200, 0, 0, 3, true);
  EXPECT_EQ(At(3, 319, 199), Source(319, 199));
}

struct ColumnCase {
  int32_t width, height;
  bool mode32, masked;
  int32_t destcolumn, sourcecolumn;
};

// Some of the probed columns separate two ways of finding the source column: dividing by a whole
// factor, or stepping in 16.16. At width 1920 the step is 320 * 65536 / 1920 = 10922, rounded
// down, and 6 * 10922 = 65532 is still below 65536, so stepping gives column 0 where 6 / 6 gives
// 1.
TEST_F(Copies, ScaledCopiesTakeTheFastFactorOnlyWhereItApplies) {
  const ColumnCase cases[] = {
      // 6 is a fast factor in both depths: column k shows k div 6.
      {1920, 1200, false, false, 6, 1}, {1920, 1200, true, false, 6, 1}, {1920, 1200, true, false, 1919, 319},
      // Masked copies always take the 16.16 step (10922): column 6 still shows 0.
      {1920, 1200, false, true, 6, 0}, {1920, 1200, true, true, 6, 0},
      // 5 is fast only into the 32-bit screen; the step 13107 gives 0 at 5.
      {1600, 1000, false, false, 5, 0}, {1600, 1000, true, false, 5, 1},
      // Not a multiple of 320: the step 26214.
      {800, 600, false, false, 2, 0}, {800, 600, true, false, 3, 1}, {800, 600, false, false, 799, 319},
      {640, 400, false, false, 3, 1}, {3840, 2160, true, false, 23, 1},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.mode32 ? " 32" : " 8")
                                    << (c.masked ? " masked" : "") << " column " << c.destcolumn);
    Frame(c.width, c.height, c.mode32);
    FillSource(4);
    if (c.masked) V_CopyRectMasked(0, 0, 4, 320, 200, 0, 0, 0, true);
    else V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
    const uint8_t want = Source(c.sourcecolumn, 0);
    if (c.mode32) EXPECT_EQ(At32(c.destcolumn, 0), Palette32[want]);
    else EXPECT_EQ(At(0, c.destcolumn, 0), want);
  }
}

TEST_F(Copies, ScaledRowsStepFromTheFirstSourceRow) {
  Frame(1920, 1080);
  FillSource(4);
  // 100 source rows from row 50 over the frame rows of virtual 20 .. 120.
  V_CopyRect(0, 50, 4, 320, 100, 0, 20, 0, true);
  const int32_t top = V_ScaleY(20), rows = V_ScaleHeight(20, 100);
  const int64_t vstep = int64_t{100} * 65536 / rows;
  int32_t wrong = 0;
  // Frame column 7 shows source column 1 by either method (7 / 6 = 1, and 7 * 10922 = 76454 is
  // just over 65536), so the choice between them has no effect on this row check.
  for (int32_t r = 0; r < rows; r++)
    wrong += At(0, 7, top + r) != Source(1, 50 + static_cast<int32_t>((r * vstep) >> 16));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(At(0, 7, top - 1), 0);
  EXPECT_EQ(At(0, 7, top + rows), 0);
}

TEST_F(Copies, AlphaZeroIsAPlainCopyAndAboveOneDrawsNothing) {
  Frame(640, 400, true);
  FillSource(4);
  V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
  const std::vector<uint32_t> plain = frame32;
  // Without this wipe a call that drew nothing would pass the comparison below.
  std::fill(frame32.begin(), frame32.end(), 0x00102030u);
  V_CopyRectAlpha(0, 0, 4, 320, 200, 0, 0, 0, true, 0);
  EXPECT_EQ(frame32, plain);

  // 65536 is 1.0 on this scale and already draws nothing, so the marker stays in all 256000
  // pixels.
  for (const int32_t alpha : {65536, 65537, 0x7FFFFFFF}) {
    std::fill(frame32.begin(), frame32.end(), 0x00102030u);
    V_CopyRectAlpha(0, 0, 4, 320, 200, 0, 0, 0, true, alpha);
    EXPECT_EQ(std::count(frame32.begin(), frame32.end(), 0x00102030u), 640 * 400) << alpha;
  }

  std::fill(frame32.begin(), frame32.end(), 0x00FF8040u);
  V_CopyRectAlpha(0, 0, 4, 320, 200, 0, 0, 0, true, 0x4000);
  // At twice the width, frame column 2 shows source column 1. The alpha is the share kept by what
  // is already on the frame: 0x4000 / 0x10000 is a quarter.
  EXPECT_EQ(At32(2, 0), T_ColorMix(Palette32[Source(1, 0)], 0x00FF8040u, 0x4000));
  EXPECT_EQ(At32(2, 0) >> 24, 0u);
  // The channel mix itself: a quarter of the destination, the rest source.
  EXPECT_EQ(T_ColorMix(0x00000000u, 0x00FF8040u, 0x4000), 0x003F2010u);
  // The mix turns 255 into 254 even when the destination has no share, so alpha 0 can match the
  // plain copy only by going round the mix.
  EXPECT_EQ(T_ColorMix(0x00FFFFFFu, 0x00000000u, 0), 0x00FEFEFEu);

  // Into an 8-bit screen the rectangle is copied plainly.
  Frame(640, 400);
  FillSource(4);
  V_CopyRectAlpha(0, 0, 4, 10, 10, 0, 0, 3, false, 0x4000);
  EXPECT_EQ(At(3, 9, 9), Source(9, 9));
}

TEST_F(Copies, MaskedCopiesPassOverColourZero) {
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(320, 200, mode32, 9);
    for (int32_t x = 0; x < 320; x++) At(4, x, 0) = x % 3 == 0 ? 0 : static_cast<uint8_t>(x % 250 + 1);
    V_CopyRectMasked(0, 0, 4, 320, 1, 0, 0, 0, true);
    for (int32_t x = 0; x < 320; x++) {
      SCOPED_TRACE(x);
      if (mode32) EXPECT_EQ(At32(x, 0), x % 3 == 0 ? 0xDEADBEEFu : Palette32[At(4, x, 0)]);
      else EXPECT_EQ(At(0, x, 0), x % 3 == 0 ? 9 : At(4, x, 0));
    }
  }
}

TEST_F(Copies, SlicesAndWorkerThreadsGiveTheSameFrame) {
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(1920, 1080, mode32);
    FillSource(4);
    V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
    V_CopyRectMasked(3, 3, 4, 100, 50, 30, 40, 0, true);
    const std::vector<uint8_t> frame8(ScreenBuffers[0], ScreenBuffers[0] + 1920 * 1080);
    const std::vector<uint32_t> frame = frame32;

    Frame(1920, 1080, mode32);
    FillSource(4);
    usemultithread = true;
    V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
    V_CopyRectMasked(3, 3, 4, 100, 50, 30, 40, 0, true);
    // The flag is global and would otherwise carry over into the next pass of the loop.
    usemultithread = false;
    EXPECT_EQ(frame32, frame);
    EXPECT_TRUE(std::equal(frame8.begin(), frame8.end(), ScreenBuffers[0]));

    // The per-share forms, three shares one after the other.
    Frame(1920, 1080, mode32);
    FillSource(4);
    for (int32_t i = 0; i < 3; i++) {
      if (mode32) V_CopyRect32(0, 0, 4, 320, 200, 0, 0, 0, true, {i, 3});
      else V_CopyRect8(0, 0, 4, 320, 200, 0, 0, 0, true, {i, 3});
    }
    // The shares of the first copy all finish before the masked one starts, because the two
    // rectangles overlap and the later one must win.
    for (int32_t i = 0; i < 2; i++) {
      if (mode32) V_CopyRectMasked32(3, 3, 4, 100, 50, 30, 40, 0, true, {i, 2});
      else V_CopyRectMasked8(3, 3, 4, 100, 50, 30, 40, 0, true, {i, 2});
    }
    EXPECT_EQ(frame32, frame);
    EXPECT_TRUE(std::equal(frame8.begin(), frame8.end(), ScreenBuffers[0]));
  }
}

TEST_F(Copies, RectanglesPastAnyEdgeAreClippedToBothScreens) {
  Frame(640, 400);
  FillSource(5);
  // Screen 3 lies just before screen 4 in the block.
  const int32_t rects[][6] = {
      {0, 0, 640, 400, 0, 0},   {-50, -50, 100, 100, 300, 180}, {600, 390, 100, 100, -20, -5},
      {0, 0, 100, 100, 310, 190}, {0, 0, 2000000000, 2000000000, -1000000000, 0}, {-2000000000, 0, 10, 10, 0, 0},
  };
  for (const auto& r : rects) {
    for (const bool scale : {false, true}) {
      // The huge sizes test the clipping arithmetic: 2000000000 doubled by scaling no longer fits
      // in 32 signed bits.
      V_CopyRect(r[0], r[1], 5, r[2], r[3], r[4], r[5], 3, scale);
      V_CopyRectMasked(r[0], r[1], 5, r[2], r[3], r[4], r[5], 3, scale);
      V_CopyRectAlpha(r[0], r[1], 5, r[2], r[3], r[4], r[5], 6, scale, 0x100);
    }
  }
  EXPECT_EQ(std::count(ScreenBuffers[4], ScreenBuffers[4] + 64000, 0), 64000);

  // Partly outside: what is inside both lands where it belongs.
  Frame(640, 400);
  FillSource(5);
  // Five source columns lie left of screen 5, so the copy starts at source column 0 and
  // destination column 300 + 5 = 305, and the remaining 15 columns end at 319. Of the 20 rows, 10
  // fit between 190 and 199 and show source rows 10 to 19.
  V_CopyRect(-5, 10, 5, 20, 20, 300, 190, 3, false);
  EXPECT_EQ(At(3, 305, 190), Source(0, 10));
  EXPECT_EQ(At(3, 314, 199), Source(9, 19));
  EXPECT_EQ(At(3, 319, 199), Source(14, 19));
  EXPECT_EQ(At(3, 304, 190), 0);
  EXPECT_EQ(At(3, 305, 189), 0);

  // The 32-bit forms exist only for screen 0.
  Frame(640, 400, true);
  V_CopyRect32(0, 0, 5, 10, 10, 0, 0, 3, false);
  EXPECT_EQ(At32(0, 0), 0xDEADBEEFu);
}

}  // namespace
