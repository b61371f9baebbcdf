/*
 * Drives the video layer through a headless dummy back end that records what it is given, then
 * runs the SDL presenter itself on a hidden window. Most of the data follows one path: 8-bit
 * pixels in screen8 are converted through ScreenPalette32 into ScreenBuffer32, and I_PresentScreen
 * hands that to the back end, whose recorded frame the tests read back. Size, window mode and
 * palette are globals that must be set before the call that uses them. The fallback tests swap in
 * a back end that refuses chosen modes and follow which mode is tried next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Base/i_cpu.h"
#include "Base/mt_pool.h"
#include "Base/platform/sdl/i_sdlvideo.h"
#include "video_fixture.h"

namespace {

using Video = TVideoTest;

TEST_F(Video, StoredWindowModeIsTakenModuloThree) {
  // The result must lie in 0 to 2 even for negative input: -1 gives 2, where the plain C++
  // remainder would be -1.
  const int32_t cases[][2] = {{4, 1}, {5, 2}, {3, 0}, {0, 0}, {-1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    Open(640, 400, c[0]);
    EXPECT_EQ(I_WindowMode(), c[1]);
    EXPECT_EQ(I_DummyVideo().windowmode, c[1]);
    // Each round closes the display so that the next Open applies its own mode from the start.
    I_ShutDownGraphics();
  }
}

TEST_F(Video, WindowModesSizeTheOutput) {
  // Mode 0: the desktop (the headless one is 640 x 480).
  Open(800, 600, 0);
  EXPECT_EQ(DisplayWidth, 640);
  EXPECT_EQ(DisplayHeight, 480);
  I_ShutDownGraphics();
  // Mode 1: the listed mode nearest to the frame.
  Open(1000, 740, 1);
  EXPECT_EQ(DisplayWidth, 1024);
  EXPECT_EQ(DisplayHeight, 768);
  EXPECT_EQ(I_DummyVideo().outputwidth, 1024);
  I_ShutDownGraphics();
  // Mode 2: a framed window whose client area is the display size, at the
  // saved position, clipped to the desktop.
  soft_windowxpos = 30;
  soft_windowypos = 40;
  Open(640, 480, 2);
  EXPECT_EQ(I_DummyVideo().outputwidth, DisplayWidth);
  EXPECT_EQ(I_DummyVideo().outputheight, DisplayHeight);
  EXPECT_EQ(DisplayWidth, 640);
  EXPECT_EQ(DisplayHeight, 480);
  int32_t x, y;
  I_GetWindowPosition(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  I_GetWindowClientOffset(x, y);
  int32_t bw, bh;
  I_GetWindowBorderSize(bw, bh);
  // The border size covers both sides together, so the client area starts half of it to the right
  // of the window's edge.
  EXPECT_EQ(x, 30 + bw / 2);
  // The offset below the top edge is checked just as a lower bound, not as an exact height.
  EXPECT_GT(y, 40);
  // The frame's texture is the frame size, whatever the output.
  EXPECT_EQ(I_DummyVideo().texturewidth, 640);
  EXPECT_EQ(I_DummyVideo().textureheight, 480);
}

TEST_F(Video, FixStallHackNarrowsThreeWidths) {
  fixstallhack = true;
  Open(1280, 960);
  EXPECT_EQ(ScreenWidth, 1278);
  EXPECT_EQ(ScreenHeight, 960);
  // The reinit count goes up when opening changes the frame size, here from 1280 to 1278; in the
  // two later cases the size is kept and the count stays at 0.
  EXPECT_EQ(reinits, 1);
  EXPECT_EQ(I_DummyVideo().texturewidth, 1278);
  // The 8-bit screen has to follow the narrowed width too, or its rows would no longer line up
  // with the texture.
  EXPECT_EQ(screen8.size(), size_t(1278) * 960);
  I_ShutDownGraphics();

  fixstallhack = false;
  // Cleared so that the zero expected below cannot be confused with the count left by the first
  // opening.
  reinits = 0;
  Open(1280, 960);
  EXPECT_EQ(ScreenWidth, 1280);
  EXPECT_EQ(reinits, 0);
  I_ShutDownGraphics();

  fixstallhack = true;
  Open(1200, 960);
  EXPECT_EQ(ScreenWidth, 1200);
  EXPECT_EQ(reinits, 0);
}

TEST_F(Video, Screen32BlockIsAlignedAndHoldsItsSpareRows) {
  Open(1278, 960);
  ASSERT_NE(ScreenBuffer32, nullptr);
  // The block starts on a 64 KB boundary, which is stricter than the 4096-byte pages its size is
  // rounded to.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ScreenBuffer32) % 65536, 0u);
  // Every byte of the block may be touched (the sanitizer watches the end).
  std::memset(ScreenBuffer32, 0x5A, static_cast<size_t>(I_Screen32BlockSize(1278, 960)));
  I_ShutDownGraphics();
  // Shutting down has to clear the pointer as well as release the block, so that a later null test
  // tells whether a buffer exists.
  EXPECT_EQ(ScreenBuffer32, nullptr);
  EXPECT_TRUE(I_DisplayModes().empty());
  EXPECT_FALSE(I_GraphicsOpen());
}

TEST_F(Video, PixelPairTableHoldsBothConvertedPixels) {
  const std::vector<uint8_t> palette = RampPalette();
  usegamma = 1;
  // Gamma is worked into ScreenPalette32 when the palette is set, so usegamma has to be chosen
  // before this call.
  I_SetScreenPaletteOnly(palette.data());
  EXPECT_EQ(ScreenPalette32[10], V_PaletteColour(palette.data(), 10, GammaTable[1].data()));
  EXPECT_EQ(ScreenPalette32[0] >> 24, 0u);
  const uint64_t* pairs = I_PixelPairTable();
  const int32_t probes[][2] = {{0, 0}, {1, 2}, {2, 1}, {255, 0}, {17, 200}, {255, 255}};
  for (const auto& p : probes) {
    // The first pixel of a pair is the low byte of the index and the second the high byte, as a
    // little-endian 16-bit read of two neighbouring pixels gives them. For {1, 2} the index is 2 *
    // 256 + 1 = 513, and that entry holds colour 1 in its low half and colour 2 in its high half.
    const uint64_t entry = pairs[p[1] * 256 + p[0]];
    EXPECT_EQ(uint32_t(entry), ScreenPalette32[p[0]]);
    EXPECT_EQ(uint32_t(entry >> 32), ScreenPalette32[p[1]]);
  }
  // Two 8-bit pixels in memory convert to two 32-bit pixels in order.
  const uint8_t source[5] = {1, 2, 200, 17, 255};
  uint32_t dest[5] = {};
  // Five pixels make two pairs and one left over, so the odd pixel at the end is covered as well.
  I_ConvertPixelsPaired(source, dest, 5);
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(dest[i], ScreenPalette32[source[i]]) << i;
}

TEST_F(Video, PaletteChangeShowsAtTheNextPresent) {
  Open(320, 200);
  for (size_t i = 0; i < screen8.size(); i++) screen8[i] = static_cast<uint8_t>(i * 7);
  // Static because the lambda below becomes a plain function pointer and cannot capture a local.
  // The initialiser runs once per process, so the count is set to 0 again when the test is
  // repeated.
  static int32_t palettecalls = 0;
  palettecalls = 0;
  I_VideoScreenLinks.setpalette32 = [](const uint8_t*) { palettecalls++; };
  const std::vector<uint8_t> first = RampPalette();
  I_SetScreenPalette(first.data());
  EXPECT_EQ(palettecalls, 1);
  I_PresentScreen();
  // A reference, not a copy: the same name shows the new frame after the second present.
  const TDummyVideoState& shown = I_DummyVideo();
  ASSERT_EQ(shown.frame.size(), screen8.size());
  EXPECT_EQ(shown.framewidth, 320);
  EXPECT_EQ(shown.frameheight, 200);
  for (size_t i = 0; i < screen8.size(); i++)
    ASSERT_EQ(shown.frame[i], V_PaletteColour(first.data(), screen8[i], GammaTable[0].data())) << i;

  const std::vector<uint8_t> second = RampPalette(5);
  // The pixels in screen8 are left as they are, so the new colours can reach the frame only if
  // presenting converts again with the current palette.
  I_SetScreenPaletteOnly(second.data());
  EXPECT_EQ(palettecalls, 1);  // the 2D layer is left alone
  I_PresentScreen();
  for (size_t i = 0; i < screen8.size(); i++)
    ASSERT_EQ(shown.frame[i], V_PaletteColour(second.data(), screen8[i], GammaTable[0].data())) << i;
  EXPECT_EQ(shown.presents, 2);
}

TEST_F(Video, SplitConversionGivesTheSameBytes) {
  {
    // Catches what CPU detection and the pool's start print, until the end of this scope.
    TCapturePrint quiet;
    I_DetectCPU();
    MT_Init();
  }
  // A pixel count that no number of ranges divides evenly.
  Open(642, 202);
  // The product alone repeats every 256 pixels. Mixing in i >> 9 changes the pattern every 512
  // pixels, so a range converted from the wrong offset is more likely to show.
  for (size_t i = 0; i < screen8.size(); i++) screen8[i] = static_cast<uint8_t>((i * 31) ^ (i >> 9));
  const std::vector<uint8_t> palette = RampPalette(3);
  I_SetScreenPaletteOnly(palette.data());
  const size_t pixels = screen8.size();
  usemultithread = false;
  I_ConvertScreen();
  const std::vector<uint32_t> onepass(ScreenBuffer32, ScreenBuffer32 + pixels);
  // Wipes the first result; otherwise a range that the split pass skipped would still hold correct
  // pixels and go unnoticed.
  std::memset(ScreenBuffer32, 0, pixels * 4);
  usemultithread = true;
  I_ConvertScreen();
  EXPECT_EQ(std::memcmp(onepass.data(), ScreenBuffer32, pixels * 4), 0);
  // Compares samples with the palette itself, since two passes that were wrong in the same way
  // would still match each other.
  for (size_t i = 0; i < pixels; i += 997) ASSERT_EQ(onepass[i], ScreenPalette32[screen8[i]]);
  I_ShutDownGraphics();
  // The pool is stopped after the graphics are closed, the reverse of the order in which they were
  // started.
  MT_ShutDown();
}

TEST_F(Video, ReadScreen32FollowsTheVideoMode) {
  Open(320, 200);
  for (size_t i = 0; i < screen8.size(); i++) screen8[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> palette = RampPalette();
  I_SetScreenPaletteOnly(palette.data());
  std::vector<uint32_t> read(screen8.size());
  // Nothing has been converted or presented here, so in 8-bit mode the read has to translate
  // screen8 through the palette on its own.
  I_ReadScreen32(read.data());
  for (size_t i = 0; i < read.size(); i++) ASSERT_EQ(read[i], ScreenPalette32[screen8[i]]) << i;

  VideoMode = 1;
  // With VideoMode 1 the 32-bit buffer is the source. These values differ from pixel to pixel and
  // do not come from screen8, so a read from the wrong screen fails.
  for (size_t i = 0; i < read.size(); i++) ScreenBuffer32[i] = 0x00ABCDEFu ^ static_cast<uint32_t>(i);
  ScreenBuffer32[read.size()] = 0xDEADBEEF;  // a spare row: never read
  // One element longer than the frame: the last one keeps its filler value unless the read runs
  // past the end.
  std::vector<uint32_t> copy(read.size() + 1, 0x11111111);
  I_ReadScreen32(copy.data());
  EXPECT_EQ(std::memcmp(copy.data(), ScreenBuffer32, read.size() * 4), 0);
  EXPECT_EQ(copy[read.size()], 0x11111111u);
  // A 32-bit frame is presented as drawn.
  I_PresentScreen();
  EXPECT_EQ(std::memcmp(I_DummyVideo().frame.data(), ScreenBuffer32, read.size() * 4), 0);
}

TEST_F(Video, BltAsyncMeansNoVsync) {
  Open(320, 200);
  // The flag is the opposite of vsync and is looked at on each present, so it can change while the
  // display is open.
  r_bltasync = true;
  I_PresentScreen();
  EXPECT_FALSE(I_DummyVideo().lastvsync);
  r_bltasync = false;
  I_PresentScreen();
  EXPECT_TRUE(I_DummyVideo().lastvsync);
}

TEST_F(Video, FramedWindowPositionIsSavedAtEachPresent) {
  soft_windowxpos = 100;
  soft_windowypos = 50;
  Open(320, 200, 2);
  // The dummy's position is that of the client area, while the saved setting is that of the outer
  // frame; the two differ by half the border width, as the last checks show.
  I_DummyVideo().windowx = 300;  // the user moved the window
  I_DummyVideo().windowy = 220;
  I_PresentScreen();
  int32_t x, y, bw, bh;
  I_GetWindowPosition(x, y);
  EXPECT_EQ(soft_windowxpos, x);
  EXPECT_EQ(soft_windowypos, y);
  I_GetWindowBorderSize(bw, bh);
  I_GetWindowClientOffset(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 220);
  EXPECT_EQ(soft_windowxpos + bw / 2, 300);
  EXPECT_GT(bh, 0);
}

TEST_F(Video, NothingIsPresentedWhileClosedOrWithoutScreens) {
  I_PresentScreen();
  I_ConvertScreen();
  // Both calls above ran with no display open and must return without reaching the back end.
  EXPECT_EQ(I_DummyVideo().presents, 0);
  Open(320, 200);
  I_VideoScreenLinks.screen8 = nullptr;
  I_ConvertScreen();  // no screen 0: nothing to convert
  // Room for 320 * 200 pixels, filled with 7 to show that the read leaves the destination alone
  // when there is no source screen.
  std::vector<uint32_t> read(64000, 7);
  I_ReadScreen32(read.data());
  EXPECT_EQ(read[0], 7u);
}

TEST_F(Video, ThirtyTwoToSixteenBits) {
  // Each channel keeps its top five bits, with red at bit 11, green at bit 6 and blue at bit 0,
  // and bit 5 stays clear. So 0x080808 gives 0x0800 + 0x0040 + 0x0001 = 0x0841, white gives
  // 0xFFDF, and 7 per channel vanishes.
  const uint32_t cases[][2] = {
      {0x000000, 0x0000}, {0xFFFFFF, 0xFFDF}, {0xFF0000, 0xF800}, {0x00FF00, 0x07C0},
      {0x0000FF, 0x001F}, {0x080808, 0x0841}, {0x070707, 0x0000},
  };
  for (const auto& c : cases) EXPECT_EQ(I_Convert32To16(c[0]), c[1]) << std::hex << c[0];
}

// A back end that refuses chosen window modes.
bool refusemode[3];
// Stands in for the dummy's own function through a plain function pointer, so the refusals are
// kept in a global array. The mode is the index and must be 0 to 2; modes not refused are passed
// on unchanged.
bool RefusingSetWindowMode(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (refusemode[mode]) return false;
  return I_DummyVideoBackend()->setwindowmode(mode, x, y, width, height);
}

// Runs the tests on a copy of the dummy back end in which just the mode setter is replaced, so the
// recorded state is still found in I_DummyVideo().
class VideoFallback : public TVideoTest {
 protected:
  void SetUp() override {
    TVideoTest::SetUp();
    refusing = *I_DummyVideoBackend();
    refusing.setwindowmode = RefusingSetWindowMode;
    // The array outlives each test, so refusals left by the one before are cleared here.
    for (bool& r : refusemode) r = false;
    I_SetVideoBackend(&refusing);
  }
  // Registered by address, so it is a member and not a local of SetUp, which would be gone before
  // the test body ran.
  TVideoBackend refusing{};
};

TEST_F(VideoFallback, RefusedFullScreenFallsBackToWindow) {
  refusemode[1] = true;
  ScreenWidth = 640;
  ScreenHeight = 400;
  soft_fullscreen = 1;
  MakeScreen8();
  TCapturePrint print;
  I_InitGraphics();
  EXPECT_NE(print.Text().find("I_Warning: SetDisplayMode(): Failed to fullscreen 640x480x32, trying window "
                              "mode...\r\n"),
            std::string::npos);
  EXPECT_NE(print.Text().find("Window Mode 640x400\r\n"), std::string::npos);
  EXPECT_EQ(I_WindowMode(), 0);
  EXPECT_EQ(I_DummyVideo().windowmode, 0);
  EXPECT_EQ(ScreenWidth, 640);
  // Full screen wanted the listed 640 x 480 mode, but the window that replaces it can hold the 640
  // x 400 frame, so the frame size stays and no reinit is needed.
  EXPECT_EQ(reinits, 0);
}

TEST_F(VideoFallback, RefusedWindowFallsBackTo640x480) {
  // Full screen and then mode 0 fail, which leaves the last resort: a framed window (mode 2) at
  // 640 x 480. The 800 x 600 frame shrinks to that size, hence the single reinit below.
  refusemode[0] = refusemode[1] = true;
  ScreenWidth = 800;
  ScreenHeight = 600;
  soft_fullscreen = 1;
  MakeScreen8();
  TCapturePrint print;
  I_InitGraphics();
  EXPECT_NE(print.Text().find("I_Warning: SetDisplayMode(): Failed to window mode 640x480...\r\n"),
            std::string::npos);
  EXPECT_NE(print.Text().find("SetDisplayMode(): 640x480...\r\n"), std::string::npos);
  EXPECT_EQ(ScreenWidth, 640);
  EXPECT_EQ(ScreenHeight, 480);
  EXPECT_EQ(reinits, 1);
  EXPECT_EQ(I_DummyVideo().windowmode, 2);
  EXPECT_EQ(I_DummyVideo().texturewidth, 640);
}

TEST_F(VideoFallback, NoModeAtAllIsFatal) {
  refusemode[0] = refusemode[1] = refusemode[2] = true;
  ScreenWidth = 640;
  ScreenHeight = 400;
  soft_fullscreen = 1;
  MakeScreen8();
  TCapturePrint print;
  try {
    I_InitGraphics();
    // Reached only if no fatal error was thrown.
    FAIL();
  } catch (const TFatalError& error) {
    EXPECT_NE(std::string(error.what()).find("I_InitGraphics(): SetDisplayMode failed, result = -1"),
              std::string::npos);
  }
}

TEST_F(VideoFallback, RunTimeSwitchKeepsTheModeWhenRefused) {
  ScreenWidth = 640;
  ScreenHeight = 480;
  soft_fullscreen = 2;
  MakeScreen8();
  {
    TCapturePrint quiet;
    I_InitGraphics();
  }
  I_ChangeFullScreen(1);
  EXPECT_EQ(I_WindowMode(), 1);
  EXPECT_EQ(I_DummyVideo().windowmode, 1);
  I_ChangeFullScreen(0);
  EXPECT_EQ(I_WindowMode(), 0);
  I_ChangeFullScreen(2);
  EXPECT_EQ(I_WindowMode(), 2);

  // Refused only now, because the switches above needed mode 1 to work. The display is in mode 2
  // at this point, and that is the mode that must survive.
  refusemode[1] = true;
  TCapturePrint print;
  I_ChangeFullScreen(1);
  EXPECT_EQ(I_WindowMode(), 2);
  EXPECT_EQ(I_DummyVideo().windowmode, 2);
  EXPECT_NE(print.Text().find("I_ChangeFullScreen(): Can not change to window mode\r\n"), std::string::npos);
  // Presenting goes on in the kept mode.
  I_PresentScreen();
  // This is the first present of the test, so the count also shows that switching modes does not
  // present by itself.
  EXPECT_EQ(I_DummyVideo().presents, 1);
}

}  // namespace

namespace {

// The SDL2 presenter itself, under SDL's headless dummy driver.
TEST(SDLPresenter, PresentsHeadlessAndRemakesALostTexture) {
  // SDL counts these initialisations, and the quit call at the end gives this one back.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 40, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  TSDLPresenter presenter;
  ASSERT_TRUE(presenter.Open(window, false)) << SDL_GetError();
  ASSERT_TRUE(presenter.SetTexture(64, 40));
  std::vector<uint32_t> frame(64 * 40, 0x00FF8000);
  EXPECT_TRUE(presenter.Present(frame.data(), 64, 40, false));
  // Acts as if the texture were gone; the next present has to make it again and still report
  // success.
  presenter.MarkLost();
  EXPECT_TRUE(presenter.Present(frame.data(), 64, 40, false));
  // Another frame size makes the texture again.
  std::vector<uint32_t> wide(128 * 40, 0x000080FF);
  EXPECT_TRUE(presenter.Present(wide.data(), 128, 40, false));
  // The presenter is closed while its window still exists. A present after that returns false
  // instead of drawing.
  presenter.Close();
  EXPECT_FALSE(presenter.Present(frame.data(), 64, 40, false));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
