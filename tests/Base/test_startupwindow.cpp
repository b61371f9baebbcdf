// The SDL window body of the start-up console, under SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/platform/i_startupfont.h"
#include "Base/platform/i_startupwindow.h"
#include "Base/platform/sdl/i_sdlstartup.h"
#include "support/test_support.h"

namespace {

// Each test gets a console that has just been reset and opened. The state lives in the library's
// globals and in SDL rather than in the fixture, so the order of SetUp and TearDown matters:
// reset, choose the driver, force the SDL backend, and only then open.
class StartUpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    I_ResetIO();
    I_ResetStartUpConsole();
    // Whatever the environment says: no display is needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The backend has to be in place before the console opens, and the driver hint before SDL
    // starts its video, because SDL reads that hint only at that moment.
    I_ForceStartUpBackend(I_SDLStartUpBackend());
    I_OpenStartUpConsole("MOX version 2.05");
    window_ = I_SDLStartUpWindow();
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  // Runs even when the assertion in SetUp failed, so it has to cope with a window that never
  // opened.
  void TearDown() override {
    I_ResetStartUpConsole();
    I_ForceStartUpBackend(nullptr);
    I_ResetIO();
    SDL_Quit();  // what SDL keeps after its last subsystem is not ours to leak
  }
  // The canvas is one row after another, w pixels wide, and the mask drops the top byte so that
  // results compare with plain 0xRRGGBB values. Without a canvas the result has more than 24 bits
  // and so equals no colour. Coordinates are not checked here.
  uint32_t Pixel(int x, int y) {
    int w, h;
    const uint32_t* canvas = I_SDLStartUpCanvas(w, h);
    return canvas ? canvas[y * w + x] & 0xFFFFFF : 0xDEADBEEF;
  }
  // Counts over x0 up to but not including x1.
  int CountInRow(int y, int x0, int x1, uint32_t colour) {
    int n = 0;
    for (int x = x0; x < x1; x++) n += Pixel(x, y) == colour;
    return n;
  }
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  SDL_Window* window_ = nullptr;
};

TEST_F(StartUpWindowTest, OpensTheWindowWithItsCaptionAndSize) {
  EXPECT_EQ(I_GetStartUpConsoleWindow(), window_);
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "MOX version 2.05");
  int w, h;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w, 624);
  EXPECT_EQ(h, 361);
  I_CloseStartUpConsole();
  EXPECT_EQ(I_SDLStartUpWindow(), nullptr);
  EXPECT_EQ(I_GetStartUpConsoleWindow(), nullptr);
}

TEST_F(StartUpWindowTest, DrawsTheBarsAndTheMemo) {
  // Row 352, which crosses the lower bar.
  const int bary = 361 - 9;
  I_SetStartUpProgress(50);
  // Half of the 622 inner pixels are filled.
  EXPECT_EQ(CountInRow(bary, 0, 624, 0x06B025), 311);
  I_SetStartUpProgress(100);
  EXPECT_EQ(CountInRow(bary, 0, 624, 0x06B025), 622);

  // The memo's background is grey 64; a printed line puts white pixels in its first row.
  EXPECT_EQ(Pixel(300, 100), 0x404040u);
  // Checked before printing as well, so that the white pixels found afterwards can only come from
  // the printed line.
  EXPECT_EQ(CountInRow(1 + 8, 0, 600, 0xFFFFFF), 0);
  ::testing::internal::CaptureStdout();
  I_StartUpConsoleOutput("HHHH\r\n");
  ::testing::internal::GetCapturedStdout();
  EXPECT_GT(CountInRow(1 + 8, 0, 600, 0xFFFFFF), 0);

  // The second bar appears above the first.
  const int suby = 361 - 17 - 9;
  // Row 335 lies 17 pixels above the first bar's row and shows the memo's grey until a
  // sub-progress begins.
  EXPECT_EQ(Pixel(300, suby), 0x404040u);
  I_BeginStartUpSubProgress(4);
  I_StepStartUpSubProgress(1);
  // One step of four fills 622 / 4 pixels, 155 after the integer division drops the half.
  EXPECT_EQ(CountInRow(suby, 0, 624, 0x06B025), 622 / 4);
  I_EndStartUpSubProgress();
  EXPECT_EQ(Pixel(300, suby), 0x404040u);
}

TEST_F(StartUpWindowTest, TitlePanelShowsTheTitleInMaroon) {
  I_SetStartUpTitle("TARNO");
  int maroon = 0;
  for (int y = 0; y < 28; y++) maroon += CountInRow(y, 0, 624, 0x800000);
  EXPECT_GT(maroon, 0);
}

TEST_F(StartUpWindowTest, EscOrTheAbortButtonAbortsOnlyWhileTheNetPanelShows) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(window_);
  key.key.keysym.sym = SDLK_ESCAPE;
  // The same Escape that aborts further down. An exception from this poll would fail the test, as
  // nothing here catches it.
  Push(key);
  I_PollStartUpConsole();  // no panel: nothing happens

  {
    TCapturePrint quiet;
    I_ShowNetWaitMessage("listening for network start info...");
  }
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = SDL_GetWindowID(window_);
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;  // beside the panel
  click.button.y = 10;
  Push(click);
  I_PollStartUpConsole();
  // An abort hides the panel, so each round shows it again; otherwise the second event would find
  // no panel and do nothing.
  for (SDL_Event event : {key, click}) {
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      event.button.x = 312;  // the middle of the Abort button
      // y is 180 + 32 - 17 = 195, and x is half of the 624 pixel width.
      event.button.y = 180 + 32 - 17;
    }
    I_ShowNetWaitMessage("listening for network start info...");
    Push(event);
    try {
      I_PollStartUpConsole();
      ADD_FAILURE() << "no abort";
    } catch (const TFatalError& error) {
      EXPECT_STREQ(error.what(), "D_CheckAbort(): Network game synchronization aborted.");
    }
    EXPECT_FALSE(I_StartUpConsoleView().netvisible);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(StartUpFont, CoversPrintableAsciiAndFallsBackToQuestionMark) {
  EXPECT_EQ(I_StartUpFontGlyph('A'), &StartUpFont8x16[('A' - 32) * 16]);
  EXPECT_EQ(I_StartUpFontGlyph('\x01'), I_StartUpFontGlyph('?'));
  // Where char is signed this is a negative value, so it must not be used as a table index
  // directly.
  EXPECT_EQ(I_StartUpFontGlyph('\xE9'), I_StartUpFontGlyph('?'));
  int lit = 0;
  for (int row = 0; row < 16; row++) lit += I_StartUpFontGlyph(' ')[row];
  EXPECT_EQ(lit, 0);
  // The rows are OR-ed together, so a glyph counts as drawn if a single bit in its 16 rows is set.
  for (char c = '!'; c <= '~'; c++) {
    int bits = 0;
    for (int row = 0; row < 16; row++) bits |= I_StartUpFontGlyph(c)[row];
    EXPECT_NE(bits, 0) << c;
  }
}

}  // namespace
