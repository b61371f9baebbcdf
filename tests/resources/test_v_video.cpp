/*
 * Checks how the seven screens are laid out in memory, how 320 x 200 virtual coordinates map to
 * the frame, and how both follow a change of frame size. InitScreens builds the screens; tests
 * then change ScreenWidth and ScreenHeight and call V_ReInit or V_InitScaleTables, since the
 * tables do not follow the globals by themselves. The last part runs the same screens with the
 * dummy video output and compares the presented frame with one read back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Base/i_video.h"
#include "Base/platform/i_videoout.h"
#include "Base/platform/i_window.h"
#include "resources/v_nearestcolor.h"
#include "v_screens_fixture.h"

namespace {

using Screens = TScreensTest;

TEST_F(Screens, SevenScreensCarvedInOrderFromOneBlock) {
  InitScreens(640, 480);
  // An index of -1 asks for all screens together: 3 x 307200 + 2 x 64000 + 256000 + 10240 =
  // 1315840.
  EXPECT_EQ(V_ScreensByteSize(-1), 1315840);
  const int32_t sizes[NUMSCREENS][2] = {{640, 480}, {640, 480}, {640, 480}, {320, 200},
                                        {320, 200}, {640, 400}, {320, 32}};
  for (int32_t i = 0; i < NUMSCREENS; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(V_GetScreenWidth(i), sizes[i][0]);
    EXPECT_EQ(V_GetScreenHeight(i), sizes[i][1]);
    EXPECT_EQ(V_ScreensByteSize(i), sizes[i][0] * sizes[i][1]);
    if (i > 0) EXPECT_EQ(ScreenBuffers[i], ScreenBuffers[i - 1] + V_ScreensByteSize(i - 1));
  }
  // The whole block is writable (the sanitizer watches its end).
  std::memset(ScreenBuffers[0], 7, static_cast<size_t>(V_ScreensByteSize(-1)));
  EXPECT_EQ(Screen32Pitch, 640 * 4);
  EXPECT_EQ(I_VideoScreenLinks.screen8, ScreenBuffers[0]);
  // Index 7 is one past the last screen, and -2 has no special meaning as -1 does; both give 0.
  EXPECT_EQ(V_GetScreenWidth(7), 0);
  EXPECT_EQ(V_ScreensByteSize(-2), 0);

  V_ShutDown();
  // Shutting down clears the video output's link along with the screen pointers, so neither side
  // keeps an address in the released block.
  for (uint8_t* screen : ScreenBuffers) EXPECT_EQ(screen, nullptr);
  EXPECT_EQ(I_VideoScreenLinks.screen8, nullptr);
}

TEST_F(Screens, ReInitFollowsTheFrameSizeWithinItsLimits) {
  InitScreens(640, 400);
  ScreenWidth = 1281;
  ScreenHeight = 5000;  // odd width, too tall, taller than wide
  // V_ReInit writes the limited size back to the globals: the width drops to the even 1280 and the
  // height is cut to match it. The tables are rebuilt too, so virtual column 160 lands on 160 x
  // 1280 / 320 = 640.
  V_ReInit();
  EXPECT_EQ(ScreenWidth, 1280);
  EXPECT_EQ(ScreenHeight, 1280);
  EXPECT_EQ(V_ScreensByteSize(0), 1280 * 1280);
  EXPECT_EQ(Screen32Pitch, 1280 * 4);
  EXPECT_EQ(VirtualXTable[160], 640);
}

// One frame size and one virtual coordinate, which is scaled both as a column (of 320) and as a
// row (of 200).
struct ScaleCase {
  int32_t width, height;
  int32_t in, scalex, scaley;
};

TEST_F(Screens, VirtualCoordinatesScaleByFrameSize) {
  InitScreens(640, 400);
  EXPECT_EQ(V_ScaleX(160), 320);
  EXPECT_EQ(V_ScaleWidth(0, 320), 640);
  EXPECT_EQ(VirtualScaleX, 2);
  EXPECT_EQ(VirtualScaleY, 2);

  // Results are rounded down and held within the frame: at 800 x 600, column 199 gives 497.5, cut
  // to 497, and 400 gives the frame's edges 800 and 600. A negative input gives 0.
  const ScaleCase cases[] = {
      {800, 600, 1, 2, 3},    {800, 600, 0, 0, 0},     {800, 600, -5, 0, 0},
      {800, 600, 400, 800, 600}, {800, 600, 199, 497, 597}, {320, 200, 17, 17, 17},
      {1278, 960, 319, 1274, 960}, {1278, 960, 3, 11, 14},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.in);
    ScreenWidth = c.width;
    ScreenHeight = c.height;
    V_InitScaleTables();
    EXPECT_EQ(V_ScaleX(c.in), c.scalex);
    EXPECT_EQ(V_ScaleY(c.in), c.scaley);
  }
  ScreenWidth = 800;
  ScreenHeight = 600;
  V_InitScaleTables();
  // The whole-number factor is 0 when the frame is no exact multiple: 800 / 320 is 2.5, while 600
  // / 200 is 3.
  EXPECT_EQ(VirtualScaleX, 0);
  EXPECT_EQ(VirtualScaleY, 3);
  // Neighbouring spans tile the frame without gaps or overlaps.
  int32_t covered = 0;
  // Scaling each width alone would cut 7 x 2.5 to 17 and cover only 45 x 17 + 12 = 777 columns, so
  // a width has to depend on where its span starts.
  for (int32_t x = 0; x < 320; x += 7) covered += V_ScaleWidth(x, std::min(7, 320 - x));
  EXPECT_EQ(covered, 800);
  int32_t rows = 0;
  for (int32_t y = 0; y < 200; y += 3) rows += V_ScaleHeight(y, std::min(3, 200 - y));
  EXPECT_EQ(rows, 600);
}

TEST_F(Screens, ScreensDifferBySizeAndScaleNeedsTheFlag) {
  InitScreens(320, 200);
  EXPECT_FALSE(V_ScreensDiffer(0, 3));  // a 320 x 200 frame
  EXPECT_TRUE(V_ScreensDiffer(0, 5));
  EXPECT_TRUE(V_ScreensDiffer(3, 6));
  EXPECT_FALSE(V_NeedsScale(3, 5, false));
  EXPECT_TRUE(V_NeedsScale(3, 5, true));
  EXPECT_FALSE(V_NeedsScale(3, 4, true));
}

TEST_F(Screens, ReplaceColorZeroStaysInsideTheScreen) {
  InitScreens(320, 200);
  for (int32_t i = 0; i < 256; i++) ScreenPalette32[i] = 0x010101u * static_cast<uint32_t>(i);
  // Entry 9 differs from black by 1 in one channel, entry 1 by 1 in all three, so 9 is the
  // expected substitute for 0.
  ScreenPalette32[9] = 0x000001;  // nearest to black after entry 0
  const int32_t size = V_ScreensByteSize(6);
  std::memset(ScreenBuffers[6], 0, static_cast<size_t>(size));
  ScreenBuffers[6][5] = 3;
  // Covers pixels 2 to 5. Pixel 5 holds 3 and keeps it, as only zeros are replaced; pixel 6 lies
  // past the count.
  V_ReplaceColorZero(6, 2, 4);
  EXPECT_EQ(ScreenBuffers[6][1], 0);
  EXPECT_EQ(ScreenBuffers[6][2], 9);
  EXPECT_EQ(ScreenBuffers[6][5], 3);
  EXPECT_EQ(ScreenBuffers[6][6], 0);
  V_ReplaceColorZero(6, size - 3, -1);
  EXPECT_EQ(ScreenBuffers[6][size - 1], 9);
  // Counts past the end, bad starts and bad screens touch nothing outside.
  V_ReplaceColorZero(6, size - 10, 1000000);
  EXPECT_EQ(ScreenBuffers[6][size - 10], 9);
  V_ReplaceColorZero(6, size, 5);
  V_ReplaceColorZero(6, -1, 5);
  V_ReplaceColorZero(9, 0, 5);
  EXPECT_EQ(ScreenBuffers[6][0], 0);
}

}  // namespace

namespace {

// The video output and the 2D layer together: the screens follow the frame
// size the video output settles on, and what is presented is screen 0.
class ScreensOnVideo : public TScreensTest {
 protected:
  // The two settings are globals, so they are saved before a test changes them. The layers are
  // reset before the window is created, so that each test starts from the same state.
  void SetUp() override {
    TScreensTest::SetUp();
    savedstall = fixstallhack;
    savedmode = soft_fullscreen;
    I_ResetWindowLayer();
    I_ResetVideoState();
    I_ResetDummyVideo();
    I_CreateMainWindow("test", true, false, 0, 0);
  }
  void TearDown() override {
    I_ResetVideoState();
    I_ResetDummyVideo();
    I_ResetWindowLayer();
    fixstallhack = savedstall;
    soft_fullscreen = savedmode;
    TScreensTest::TearDown();
  }
  bool savedstall = false;
  int32_t savedmode = 0;
};

TEST_F(ScreensOnVideo, NarrowedFrameRebuildsTheScreensAndPresentsScreenZero) {
  fixstallhack = true;
  soft_fullscreen = 0;
  InitScreens(1280, 960);
  {
    TCapturePrint quiet;
    I_InitGraphics();
  }
  EXPECT_EQ(ScreenWidth, 1278);
  EXPECT_EQ(V_GetScreenWidth(0), 1278);
  EXPECT_EQ(Screen32Pitch, 1278 * 4);
  EXPECT_EQ(I_VideoScreenLinks.screen8, ScreenBuffers[0]);
  const int32_t pixels = V_ScreensByteSize(0);
  // The pattern repeats every 251 pixels, and 1278 is no multiple of that: each row starts 23
  // further on, so a wrong row length would show.
  for (int32_t i = 0; i < pixels; i++) ScreenBuffers[0][i] = static_cast<uint8_t>(i % 251);
  I_SetScreenPalette(V_ReadPalette(ZONE_STATIC));
  // The 2D layer followed the palette (no translation: the screen palette).
  EXPECT_EQ(TranslatedPalette32[7], ScreenPalette32[7]);
  I_PresentScreen();
  std::vector<uint32_t> read(static_cast<size_t>(pixels));
  I_ReadScreen32(read.data());
  EXPECT_EQ(I_DummyVideo().frame, read);
  // The last pixel is 1226879, which holds palette index 242.
  EXPECT_EQ(read[pixels - 1], ScreenPalette32[(pixels - 1) % 251]);
}

}  // namespace
