/*
 * Checks the whole-screen effects of the 2D layer: darkening, masked copies, stretched blocks and
 * resampled buffers. Each test calls Frame to set size and colour depth, runs an effect and reads
 * back pixels on both sides of the touched range. In 32-bit mode screen 0 is read from frame32
 * while the other screens stay 8-bit, so both forms are covered. V_RendererColourLinks is shared
 * state: what a test stores there decides how later darkening calls work.
 */
#include <gtest/gtest.h>

#include "Base/m_mem.h"
#include "resources/v_screenfx.h"
#include "resources/v_surface.h"
#include "v_draw_fixture.h"

namespace {

using Effects = TDrawTest;

TEST_F(Effects, DarkeningHalves32BitBytesRoundingUp) {
  Frame(320, 200, true);
  std::fill(frame32.begin(), frame32.end(), 0x01FF7F02u);
  V_DarkenScreen(0, 10, 5);
  EXPECT_EQ(frame32[9], 0x01FF7F02u);
  // Each byte is halved by itself as (b + 1) >> 1: FF gives 80, 7F gives 40, 02 gives 01, and 01
  // stays 01.
  EXPECT_EQ(frame32[10], 0x01804001u);
  EXPECT_EQ(frame32[14], 0x01804001u);
  EXPECT_EQ(frame32[15], 0x01FF7F02u);
  // A count of -1 runs to the end of the screen, here the last two of 64000 pixels.
  V_DarkenScreen(0, 64000 - 2, -1);
  EXPECT_EQ(frame32[63997], 0x01FF7F02u);
  EXPECT_EQ(frame32[63999], 0x01804001u);
  // A start outside the screen and a count past its end stay inside.
  V_DarkenScreen(0, 64000, -1);
  V_DarkenScreen(0, -1, 10);
  V_DarkenScreen(0, 63990, 1000);
  EXPECT_EQ(frame32[63989], 0x01FF7F02u);
  EXPECT_EQ(frame32[63990], 0x01804001u);
  // Every byte value: (b + 1) shr 1.
  for (uint32_t b = 0; b < 256; b++) frame32[b] = b * 0x01010101u;
  V_DarkenScreen(0, 0, 256);
  for (uint32_t b = 0; b < 256; b++) ASSERT_EQ(frame32[b], ((b + 1) >> 1) * 0x01010101u) << b;
}

// The renderer's byte halving goes first; declined, the layer's own loop runs.
TEST_F(Effects, Darkening32BitTriesTheRenderersHalvingFirst) {
  Frame(320, 200, true);
  // The lambda below captures nothing, so it reports through static locals; they outlive the test
  // body and are therefore set again at each run.
  static int32_t calls, lastcount;
  static bool accept;
  calls = 0;
  V_RendererColourLinks.halvebytes = [](uint8_t* buffer, int32_t count) {
    calls++;
    lastcount = count;
    if (accept) std::fill(buffer, buffer + count, uint8_t{0x11});
    return accept;
  };
  std::fill(frame32.begin(), frame32.end(), 0x01FF7F02u);
  accept = true;
  V_DarkenScreen(0, 10, 5);
  EXPECT_EQ(calls, 1);
  // The hook is given bytes, not pixels: 5 pixels x 4 bytes.
  EXPECT_EQ(lastcount, 20);
  EXPECT_EQ(frame32[10], 0x11111111u);
  EXPECT_EQ(frame32[15], 0x01FF7F02u);
  accept = false;
  V_DarkenScreen(0, 20, 1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(frame32[20], 0x01804001u);
  V_RendererColourLinks.halvebytes = nullptr;
}

TEST_F(Effects, Darkening8BitScreensGoesThroughLightTable16) {
  static std::vector<uint8_t> colormaps(34 * 256);
  // Table 16 starts at byte 4096 and inverts its index, so 5 becomes 250. The other tables hold
  // only zeros, so a wrong table would show as 0.
  for (int32_t i = 0; i < 256; i++) colormaps[static_cast<size_t>(16 * 256 + i)] = static_cast<uint8_t>(255 - i);
  Frame(320, 200, false, 5);
  V_DarkenScreen(3, 0, -1);
  EXPECT_EQ(At(3, 0, 0), 5) << "without the renderer's colormaps nothing is darkened";
  V_RendererColourLinks.colormaps = colormaps.data();
  V_DarkenScreen(3, 0, -1);
  V_DarkenScreen(0, 100, 1);
  EXPECT_EQ(At(3, 319, 199), 250);
  EXPECT_EQ(At(4, 0, 0), 5);
  EXPECT_EQ(At(0, 100, 0), 250);
  EXPECT_EQ(At(0, 101, 0), 5);
}

TEST_F(Effects, MaskedScreenCopiesPassOverZeroAndStayInside) {
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(320, 200, mode32, 3);
    for (int32_t i = 0; i < 64000; i++) ScreenBuffers[1][i] = static_cast<uint8_t>(i % 4 == 0 ? 0 : i % 200 + 1);
    V_CopyScreenMasked(1, 0, 0, 0, -1);
    for (int32_t i : {0, 1, 2, 3, 4, 63999}) {
      SCOPED_TRACE(i);
      const uint8_t s = ScreenBuffers[1][i];
      // A zero source byte leaves the destination alone, so the expected value there is what the
      // frame held before the copy.
      if (mode32) EXPECT_EQ(frame32[static_cast<size_t>(i)], s ? Palette32[s] : 0xDEADBEEFu);
      else EXPECT_EQ(ScreenBuffers[0][i], s ? s : 3);
    }
  }
  // Offsets, and counts cut at the end of either screen.
  Frame(640, 400, false, 0);
  std::fill_n(ScreenBuffers[5], 640 * 400, 8);
  // The source starts at 10 and the destination at 63990, which leaves room for 10 pixels; pixel
  // 63990 is column 310 of row 199.
  V_CopyScreenMasked(5, 3, 10, 63990, -1);
  EXPECT_EQ(At(3, 309, 199), 0);
  EXPECT_EQ(At(3, 310, 199), 8);
  EXPECT_EQ(At(4, 0, 0), 0);
  V_CopyScreenMasked(5, 4, -1, 0, 5);
  V_CopyScreenMasked(5, 4, 0, 64000, 5);
  EXPECT_EQ(At(4, 0, 0), 0);
  // Only 5 source pixels follow offset 63995, so the count of 100 is cut and pixels 0 to 4 are
  // written.
  V_CopyScreenMasked(3, 6, 63995, 0, 100);
  EXPECT_EQ(ScreenBuffers[6][4], 8);
  EXPECT_EQ(ScreenBuffers[6][5], 0);
}

TEST_F(Effects, StretchedBlocksCoverTheWholeScreen) {
  const uint8_t block[6] = {1, 2, 3, 4, 5, 6};  // 3 x 2
  for (const bool mode32 : {false, true}) {
    SCOPED_TRACE(mode32 ? "32-bit" : "8-bit");
    Frame(640, 400, mode32);
    V_StretchBlock(block, 3, 2, 0);
    V_StretchBlock(block, 3, 2, 6);
    // Columns step 3 x 65536 div 640, rows 2 x 65536 div 400 (row 200 is
    // still the block's first).
    const int32_t xs[] = {0, 213, 214, 426, 427, 639};
    const uint8_t cols[] = {0, 0, 1, 1, 2, 2};
    for (int32_t i = 0; i < 6; i++)
      for (const int32_t y : {0, 200, 201, 399}) {
        const uint8_t want = block[(y >= 201 ? 3 : 0) + cols[i]];
        if (mode32) EXPECT_EQ(At32(xs[i], y), Palette32[want]) << xs[i] << "," << y;
        else EXPECT_EQ(At(0, xs[i], y), want) << xs[i] << "," << y;
      }
    EXPECT_EQ(At(6, 319, 31), 6);
    EXPECT_EQ(At(6, 0, 15), 1);
    EXPECT_EQ(At(6, 0, 16), 4);
  }
}

TEST_F(Effects, ScaledBuffersAreReplacedBySampledCopies) {
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(8));
  const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // 4 x 2
  std::copy(rows, rows + 8, block);
  uint8_t* same = block;
  // The new size is passed height first, so 2, 4 is the size the block already has and the pointer
  // must not change.
  V_ScaleBuffer8(block, 4, 2, 2, 4);
  EXPECT_EQ(block, same);
  // New height 1, new width 2: columns 0 and 2 of row 0.
  V_ScaleBuffer8(block, 4, 2, 1, 2);
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[1], 3);
  // Enlarged to 8 x 4: every pixel doubled both ways.
  V_ScaleBuffer8(block, 2, 1, 4, 8);
  const uint8_t want[8] = {1, 1, 1, 1, 3, 3, 3, 3};
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 8; x++) EXPECT_EQ(block[y * 8 + x], want[x]) << x << "," << y;
  // The size must be that of the current buffer, 8 x 4, not the 8 bytes first allocated.
  MemRelease(block, 32);
}

}  // namespace
