// Size rules, fullscreen switches and the changes deferred to the end of a
// main-loop pass, against a display that records what it is asked; the
// palette and the upside-down turn. None of it needs a context.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "OPENGL/c_glwebpage.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/i_glwindow.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"

namespace {

// Checks size limits, full-screen switches and deferred requests against a display table that logs
// mode checks, switches and window placements, and answers from settable fields. GLDisplayTest
// resets the state, log and answers before each test, and sends the close and reopen hooks to the
// same log, so that one list shows the whole order. The V_Request calls only note a change and
// V_ApplyPendingDisplayMode carries it out, so tests look at the log around that call. The last
// two tests use no display and check the palette conversion and the row swap.
struct TRecordingDisplay {
  static inline std::vector<std::string> log;
  static inline bool hasmode = true;
  static inline int modeanswer = 0, fullscreenanswer = 0;
  static const TGLDisplayBackend table;
};
// The entries are filled in by position, so they must follow the order of the fields in
// TGLDisplayBackend. Setting the mode answers without logging, and the last entry leaves its two
// outputs as they were.
const TGLDisplayBackend TRecordingDisplay::table = {
    [](int32_t w, int32_t h) {
      TRecordingDisplay::log.push_back("hasmode " + std::to_string(w) + "x" + std::to_string(h));
      return TRecordingDisplay::hasmode;
    },
    [](int32_t, int32_t) { return TRecordingDisplay::modeanswer; },
    [](bool on) {
      TRecordingDisplay::log.push_back(on ? "fullscreen" : "windowed");
      // Only entering full screen can be refused here; going back to a window succeeds whatever
      // the answer field holds.
      return on ? TRecordingDisplay::fullscreenanswer : 0;
    },
    [](bool framed, int32_t x, int32_t y, int32_t w, int32_t h) {
      TRecordingDisplay::log.push_back(std::string(framed ? "framed " : "bare ") + std::to_string(x) + "," +
                                       std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
    },
    [](int32_t&, int32_t&) {}};

class GLDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GL_ResetVideoState();
    GL_DisplayBackend = &TRecordingDisplay::table;
    TRecordingDisplay::log.clear();
    TRecordingDisplay::hasmode = true;
    TRecordingDisplay::modeanswer = TRecordingDisplay::fullscreenanswer = 0;
    gl_screenwidth = 640;
    gl_screenheight = 480;
    gl_windowxpos = 7;
    gl_windowypos = 9;
    gl_fullscreen = false;
    GL_ScreenUsers.close = [] { TRecordingDisplay::log.push_back("close"); };
    GL_ScreenUsers.reopen = [] { TRecordingDisplay::log.push_back("reopen"); };
  }
  void TearDown() override { GL_ResetVideoState(); }
  static std::vector<std::string>& Log() { return TRecordingDisplay::log; }
  TKeep<int32_t, int32_t, int32_t, int32_t, bool> keep_{gl_screenwidth, gl_screenheight, gl_windowxpos, gl_windowypos,
                                                        gl_fullscreen};
};

TEST_F(GLDisplayTest, ScreenSizeRequestsAreMadeEvenAndLimited) {
  const struct {
    int32_t width, height, gotwidth, gotheight;
  } cases[] = {
      {5000, 4000, 4096, 3072}, {1024, 4000, 1024, 1024}, {801, 601, 800, 600},
      {100, 100, 320, 200},     {321, 199, 320, 200},     {4097, 3073, 4096, 3072},
  };
  // Odd sizes round down and the limits are 320x200 and 4096x3072: 321x199 ends as 320x200. In
  // 1024x4000 the height comes down to the width, giving 1024x1024.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Starts from a size that none of the cases ends at, so each call is a real change and returns
    // true.
    gl_screenwidth = 640;
    gl_screenheight = 480;
    EXPECT_TRUE(GL_ChangeScreenSize(c.width, c.height, false));
    EXPECT_EQ(gl_screenwidth, c.gotwidth);
    EXPECT_EQ(gl_screenheight, c.gotheight);
  }
}

TEST_F(GLDisplayTest, TheCurrentSizeBeforeOrAfterLimitsChangesNothingUnlessForced) {
  gl_screenwidth = 800;
  gl_screenheight = 600;
  EXPECT_FALSE(GL_ChangeScreenSize(800, 600, false));
  TKeep<bool> keep{viewsizepending};
  viewsizepending = false;
  // 801x601 rounds to 800x600, the current size, so the request counts as no change.
  EXPECT_FALSE(GL_ChangeScreenSize(801, 601, false));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(viewsizepending);
  EXPECT_TRUE(GL_ChangeScreenSize(801, 601, true));
  // The next frame sets the view window up for the new size.
  EXPECT_TRUE(viewsizepending);
  // The screen's users are closed before the window is touched and reopened only after its final
  // placement.
  EXPECT_EQ(Log(), (std::vector<std::string>{"close", "framed 7,9 800x600", "windowed", "framed 7,9 800x600",
                                             "reopen"}));
}

TEST_F(GLDisplayTest, SizeAndToggleInOnePassRunSizeFirst) {
  // The toggle is asked for first on purpose: the size change must still run before it.
  V_RequestFullScreenToggle();
  V_RequestScreenSize(1024, 768);
  V_ApplyPendingDisplayMode();
  EXPECT_EQ(gl_screenwidth, 1024);
  const std::vector<std::string> sizeonly = {"close", "framed 7,9 1024x768", "windowed", "framed 7,9 1024x768",
                                             "reopen"};
  std::vector<std::string> expected = sizeonly;
  // The toggle applies whatever gl_fullscreen says, and that is still false, so it sets windowed
  // mode again instead of entering full screen.
  expected.insert(expected.end(), {"framed 7,9 1024x768", "windowed", "framed 7,9 1024x768"});
  EXPECT_EQ(Log(), expected);
  Log().clear();
  V_ApplyPendingDisplayMode();
  EXPECT_TRUE(Log().empty()) << "both requests are taken";
}

TEST_F(GLDisplayTest, TheFirstFrameAndEachChangeOfTheSettingRequestOneToggle) {
  const struct {
    bool fullscreen;
    bool toggles;
  } frames[] = {{false, true}, {false, false}, {true, true}, {true, false}, {false, true}};
  // The rows depend on each other, as each is compared with the setting of the row before. The
  // first has nothing before it and toggles even though it asks for the windowed mode already in
  // use.
  for (const auto& frame : frames) {
    Log().clear();
    gl_fullscreen = frame.fullscreen;
    GL_CheckFullScreenSetting();
    V_ApplyPendingDisplayMode();
    EXPECT_EQ(!Log().empty(), frame.toggles);
  }
}

TEST_F(GLDisplayTest, FullScreenGoesThroughTheExactModeAndWindowedPlacesTheWindow) {
  GL_ChangeFullScreen(true);
  // The window is placed once under the old mode, and only then is the mode checked and entered.
  // In full screen it has no frame and sits at 0,0 instead of the saved 7,9.
  EXPECT_EQ(Log(), (std::vector<std::string>{"framed 7,9 640x480", "hasmode 640x480", "fullscreen",
                                             "bare 0,0 640x480"}));
  Log().clear();
  GL_ChangeFullScreen(false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"bare 0,0 640x480", "windowed", "framed 7,9 640x480"}));
  EXPECT_FALSE(gl_fullscreen);
}

// The window is left as it was, framed where it stood, and the setting (which
// the console's "fullscreen" prints) says windowed.
TEST_F(GLDisplayTest, ARefusedFullScreenModeWarnsAndStaysWindowed) {
  // Each row fails at a later step: the mode is missing, setting it fails, or the switch to full
  // screen fails.
  const struct {
    bool hasmode;
    int modeanswer, fullscreenanswer;
  } refusals[] = {{false, 0, 0}, {true, -1, 0}, {true, 0, -1}};
  for (const auto& r : refusals) {
    // Packs the row into one number for the trace: 0, 90 and 99 for the three rows.
    SCOPED_TRACE(r.hasmode * 100 + r.modeanswer * 10 + r.fullscreenanswer);
    gl_fullscreen = false;
    TRecordingDisplay::hasmode = r.hasmode;
    TRecordingDisplay::modeanswer = r.modeanswer;
    TRecordingDisplay::fullscreenanswer = r.fullscreenanswer;
    TCapturePrint print;
    Log().clear();
    GL_ChangeFullScreen(true);
    EXPECT_EQ(print.Text(), "I_Warning: GL_ChangeFullScreen(): Can not change to fullscreen mode\r\n");
    EXPECT_FALSE(gl_fullscreen);
    EXPECT_EQ(Log().back(), "framed 7,9 640x480");
    // The fallback has to go through windowed mode again, not merely put the frame back.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "windowed"), Log().end());
  }
}

// The menus' FullScreen item and Alt+Enter ask for the other mode; it is
// applied between frames, two asks in one pass cancel, and the next frame
// re-applies nothing.
TEST_F(GLDisplayTest, ASwitchRequestTakesTheOtherModeBetweenFrames) {
  // Uses up the toggle that the first frame requests, so that the log below holds the switch
  // alone.
  GL_CheckFullScreenSetting();
  V_ApplyPendingDisplayMode();
  Log().clear();
  V_RequestFullScreenSwitch();
  EXPECT_FALSE(gl_fullscreen) << "not before the pass ends";
  V_ApplyPendingDisplayMode();
  EXPECT_TRUE(gl_fullscreen);
  EXPECT_EQ(Log(), (std::vector<std::string>{"framed 7,9 640x480", "hasmode 640x480", "fullscreen",
                                             "bare 0,0 640x480"}));
  Log().clear();
  // The switch changed gl_fullscreen itself; if the check took that for a new setting, it would
  // toggle a second time.
  GL_CheckFullScreenSetting();
  V_ApplyPendingDisplayMode();
  EXPECT_TRUE(Log().empty());
  V_RequestFullScreenSwitch();
  // The second request undoes the first, so full screen, entered above, stays on.
  V_RequestFullScreenSwitch();
  V_ApplyPendingDisplayMode();
  EXPECT_TRUE(gl_fullscreen);
  V_RequestFullScreenSwitch();
  V_ApplyPendingDisplayMode();
  EXPECT_FALSE(gl_fullscreen);
  EXPECT_EQ(Log().back(), "framed 7,9 640x480");
}

// A browser cannot show over fullscreen: the page opener leaves it first and
// leaves a window alone.
TEST_F(GLDisplayTest, AWebPageLeavesFullScreenFirst) {
  TTempDir bin;
  // A script that does nothing and succeeds, found first on PATH, keeps the test from starting a
  // real browser.
  std::ofstream(bin.File("xdg-open")) << "#!/bin/sh\nexit 0\n";
  chmod(bin.File("xdg-open").c_str(), 0755);
  // Copied into a string because setenv may invalidate the pointer that getenv returned, and the
  // old value is needed at the end.
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.Path() + ":" + path).c_str(), 1);
  gl_fullscreen = true;
  EXPECT_TRUE(C_GoToWebPage("https://example.org/"));
  EXPECT_FALSE(gl_fullscreen);
  EXPECT_EQ(Log(), (std::vector<std::string>{"bare 0,0 640x480", "windowed", "framed 7,9 640x480"}));
  Log().clear();
  // Already windowed after the first call, so the page opens without the display being asked for
  // anything.
  EXPECT_TRUE(C_GoToWebPage("https://example.org/"));
  EXPECT_TRUE(Log().empty());
  setenv("PATH", path.c_str(), 1);
}

TEST(GLPalette, EntriesGoThroughTheGammaRowWithTheTopByteClear) {
  TKeep<int32_t> keep(usegamma);
  uint8_t palette[768];
  std::iota(palette, palette + 768, 0);  // wraps at 256
  for (int32_t gamma : {0, 2, 4}) {
    SCOPED_TRACE(gamma);
    usegamma = gamma;
    I_SetPalette(palette);
    // Entry i holds the bytes 3i, 3i + 1 and 3i + 2 modulo 256. Entry 85 is therefore 255, 0, 1,
    // which covers the wrap inside one colour.
    for (int i : {0, 1, 85, 170, 255}) {
      const auto& row = GammaTable[gamma];
      const uint32_t expected = uint32_t(row[palette[i * 3]]) << 16 | uint32_t(row[palette[i * 3 + 1]]) << 8 |
                                row[palette[i * 3 + 2]];
      EXPECT_EQ(ScreenPalette32[i], expected) << i;
    }
  }
  usegamma = 2;
  I_SetPalette(palette);
  // 0x030405 is entry 1 before gamma; without this check, a table of identity rows would pass the
  // loop above.
  EXPECT_NE(ScreenPalette32[1], 0x030405u) << "a gamma row other than the identity";
}

TEST(GLFlip, RowsSwapAroundTheMiddleAndAnOddMiddleRowStays) {
  TKeep<int32_t, int32_t> keep(gl_screenwidth, gl_screenheight);
  for (int32_t height : {480, 5, 1, 2}) {
    SCOPED_TRACE(height);
    gl_screenwidth = 3;
    gl_screenheight = height;
    std::vector<uint32_t> image(3 * height);
    // Each pixel carries its row above its column, so a swap that mixed up either one shows. With
    // height 5, row 1 must end up holding row 3, and row 2 stays.
    for (int32_t i = 0; i < 3 * height; ++i) image[i] = uint32_t(i / 3) << 8 | uint32_t(i % 3);
    I_FlipScreen32(image.data());
    for (int32_t i = 0; i < 3 * height; ++i)
      ASSERT_EQ(image[i], uint32_t(height - 1 - i / 3) << 8 | uint32_t(i % 3)) << i;
  }
}

}  // namespace
