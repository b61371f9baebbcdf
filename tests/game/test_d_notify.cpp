// A display-mode request waits for the end of the main-loop pass, is clamped,
// and rebuilds every frame-sized part in one call; the next frame draws
// whole at the new size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_format.h"
#include "automap_fixture.h"
#include "game/c_console.h"
#include "game/c_state.h"
#include "game/d_main.h"
#include "game/d_notify.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "support/headless_window.h"
#include "world/p_ticker.h"

namespace {

// The comma expression runs D_InstallBuild for its side effect while the file's globals are
// initialised, so the software build is installed before the first test starts. The value true
// only gives the constant something to hold.
const bool softwarebuild = (D_InstallBuild(D_SoftwareBuild), true);

// The list lives in a function-local static, so the recording lambdas reach it without capturing
// anything. It outlives each test, which is why SetUp empties it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Every step records its name; the video restart and the screens also the
// frame size they saw.
void RecordEveryStep() {
  TDisplayModeCalls& c = D_DisplayModeCalls;
  c.WaitAllTasks = [] { Calls().push_back("wait"); };
  c.ShutDownDepthBuffer = [] { Calls().push_back("depth down"); };
  c.FreeVisplaneData = [] { Calls().push_back("visplanes"); };
  c.FreeSlopeData = [] { Calls().push_back("slopes"); };
  c.Free3DFloorData = [] { Calls().push_back("3dfloors"); };
  c.ShutDownFake3D = [] { Calls().push_back("fake3d down"); };
  c.Clear32Cache = [] { Calls().push_back("cache32"); };
  c.CloseAutomap = [] { Calls().push_back("am close"); };
  // The size is formatted when the step runs, not when it is installed. A change from 640x400 to
  // 1920x1080 therefore shows on which side of the new size each of these two steps stands.
  c.ShutDownGraphics = [] { Calls().push_back(FormatText("video down %dx%d", ScreenWidth, ScreenHeight)); };
  c.ReInitScreens = [] { Calls().push_back(FormatText("screens %dx%d", ScreenWidth, ScreenHeight)); };
  c.InitGraphics = [] { Calls().push_back("video up"); };
  c.OpenAutomap = [] { Calls().push_back("am open"); };
  c.AdjustConsole = [] { Calls().push_back("console"); };
  c.SetViewSizePending = [] { Calls().push_back("view size"); };
  c.InitDepthBuffer = [] { Calls().push_back("depth up"); };
  c.InitFake3D = [] { Calls().push_back("fake3d up"); };
  c.InitFuzzOffsets = [] { Calls().push_back("fuzz"); };
  c.FillMinusOneColumns = [] { Calls().push_back("clip columns"); };
  c.ResizeOverlay = [] { Calls().push_back("overlay"); };
}

// Tests the clamping, queueing and step order with recorders in place of the real steps. The frame
// size is a pair of globals, so it is saved, set to a known 640x400 and put back afterwards.
class DisplayMode : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {ScreenWidth, ScreenHeight};
    ScreenWidth = 640;
    ScreenHeight = 400;
    D_ResetNotifications();
    // The recorders go in after the reset, so that the reset cannot undo them.
    RecordEveryStep();
    Calls().clear();
  }
  void TearDown() override {
    D_ResetNotifications();
    ScreenWidth = saved.first;
    ScreenHeight = saved.second;
  }
  std::pair<int32_t, int32_t> saved;
};

TEST_F(DisplayMode, RequestsAreClampedToEvenSizesWithinTheLimits) {
  struct TCase {
    int32_t width, height, clampedwidth, clampedheight;
  };
  // The cases cover the limits 320x200 and 4096x3072, the rounding down of odd sizes (641x481
  // gives 640x480) and the rule that the height may not exceed the width: 800x1000 gives 800x800,
  // and 321x3001 gives 320x320.
  for (const TCase& c : {TCase{100, 100, 320, 200}, TCase{5000, 4000, 4096, 3072}, TCase{641, 481, 640, 480},
                         TCase{800, 1000, 800, 800}, TCase{321, 3001, 320, 320}, TCase{4097, 201, 4096, 200}}) {
    // V_ClampDisplayMode changes its arguments in place, so it gets copies and the case keeps the
    // requested size for the messages.
    int32_t width = c.width, height = c.height;
    V_ClampDisplayMode(width, height);
    EXPECT_EQ(width, c.clampedwidth) << c.width << "x" << c.height;
    EXPECT_EQ(height, c.clampedheight) << c.width << "x" << c.height;
  }
}

TEST_F(DisplayMode, TheCurrentSizeAsAskedOrClampedChangesNothing) {
  EXPECT_FALSE(V_SetDisplayMode(640, 400));
  // 641x401 is clamped to 640x400 before the comparison, so it counts as the current size and no
  // step runs.
  EXPECT_FALSE(V_SetDisplayMode(641, 401));
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(V_SetDisplayMode(800, 600));
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_EQ(ScreenHeight, 600);
}

TEST_F(DisplayMode, OnlyTheLastRequestOfAPassIsAppliedAtItsEnd) {
  D_NotifyDisplayModeChange(800, 600);
  D_NotifyDisplayModeChange(1024, 768);
  EXPECT_EQ(ScreenWidth, 640) << "nothing before the pass ends";
  D_ProcessNotifications();
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_EQ(ScreenHeight, 768);
  // The second pass is judged by the number of recorded steps: a request still pending would run
  // them again and lengthen the list.
  const size_t steps = Calls().size();
  D_ProcessNotifications();
  EXPECT_EQ(Calls().size(), steps) << "the request is gone once applied";
}

TEST_F(DisplayMode, EveryFrameSizedPartGoesDownBeforeTheSizeAndComesUpAfter) {
  ASSERT_TRUE(V_ApplyDisplayMode(1920, 1080));
  // The whole list is compared, so a missing, doubled or moved step fails. The size changes
  // between "video down" and "screens"; a new step that releases old buffers belongs before that
  // point, one that allocates by the new size after it.
  const std::vector<std::string> expected = {
      "wait", "depth down", "visplanes", "slopes", "3dfloors", "fake3d down", "cache32", "am close",
      "video down 640x400", "screens 1920x1080", "video up", "am open", "console", "view size", "depth up",
      "fake3d up", "fuzz", "clip columns", "overlay"};
  EXPECT_EQ(Calls(), expected);
}

// The real steps over the two-room automap fixture with the console, on the
// headless video output.
class DisplayModeChange : public TAutomapTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the video output and the console
    // exist only while its level does.
    TAutomapTest::SetUp();
    D_ResetNotifications();
    savedmode = VideoMode;
    savedfull = soft_fullscreen;
    soft_fullscreen = 2;
    OpenHeadlessWindow();
  }
  void TearDown() override {
    I_ShutDownGraphics();
    C_ShutDown();
    C_ResetState();
    CloseHeadlessWindow();
    VideoMode = savedmode;
    soft_fullscreen = savedfull;
    automapmode = 0;
    D_ResetNotifications();
    TAutomapTest::TearDown();
  }

  // Each test calls this before anything else. It brings up the level, video, palette and console
  // at 640x400, the size that the later changes start from.
  void StartLevel() {
    Add("brdr_t", PlainPatch(8, 3, 20));
    Start(640, 400);
    TCapturePrint quiet;
    I_InitGraphics();
    I_SetScreenPalette(V_ReadPalette(ZONE_STATIC));
    C_Init();
  }

  // Through the main loop's way: the request, then the end of the pass.
  static void Change(int32_t width, int32_t height) {
    D_NotifyDisplayModeChange(width, height);
    TCapturePrint quiet;
    D_ProcessNotifications();
  }

  // One frame of the automap over the view with the console down, in both
  // colour depths, presented and read back.
  static void DrawFrames() {
    for (const uint8_t depth : {uint8_t{0}, uint8_t{1}}) {
      VideoMode = depth;
      ClearFrame(7);
      AM_DrawMap();
      C_Ticker();
      C_DrawConsole();
      I_PresentScreen();
      // The read-back buffer takes the size in force now, 1920 * 1080 = 2073600 pixels after the
      // large change. The cast makes the product a size_t.
      std::vector<uint32_t> frame(static_cast<size_t>(ScreenWidth) * ScreenHeight);
      I_ReadScreen32(frame.data());
    }
  }

  uint8_t savedmode = 0;
  int32_t savedfull = 0;
};

TEST_F(DisplayModeChange, TheFrameAndEverythingSizedByItFollowTheNewSize) {
  StartLevel();
  automapmode = 2;
  AM_Open();
  con.state = cs_open;
  // Drawing at 640x400 first means that whatever the drawing code keeps for the old size has to be
  // replaced by the change.
  DrawFrames();

  Change(1920, 1080);
  EXPECT_EQ(soft_screenwidth, 1920);
  EXPECT_EQ(soft_screenheight, 1080);
  for (int32_t s = 0; s < 3; s++) {
    EXPECT_EQ(V_GetScreenWidth(s), 1920) << s;
    EXPECT_EQ(V_GetScreenHeight(s), 1080) << s;
  }
  ASSERT_NE(ScreenBuffer32, nullptr);
  EXPECT_EQ(I_Screen32BlockSize(1920, 1080), I_Screen32BlockSize(ScreenWidth, ScreenHeight));
  EXPECT_EQ(con.slidespeed, 54);
  EXPECT_EQ(con.fullheight, 594);
  // Both widths fit width / 8 - 2: 1920 / 8 - 2 = 238 here and 320 / 8 - 2 = 38 after the second
  // change.
  EXPECT_EQ(con.charsperline, 238);
  EXPECT_EQ(con.rightedge, 1912);
  EXPECT_EQ(amstate.framewidth, 1920);
  EXPECT_EQ(amstate.frameheight, 858);
  EXPECT_EQ(amstate.minscale, 3514368);
  EXPECT_EQ(automapmode, 2) << "the automap's mode stays";
  EXPECT_FALSE(amstate.stopped);
  EXPECT_TRUE(viewsizepending);
  DrawFrames();

  // Going down again checks the shrinking direction as well, below the size the test began with.
  Change(320, 200);
  EXPECT_EQ(V_GetScreenWidth(0), 320);
  EXPECT_EQ(con.charsperline, 38);
  EXPECT_EQ(amstate.framewidth, 320);
  DrawFrames();
}

TEST_F(DisplayModeChange, AnOpenConsoleSlidesInAgainAtTheNewSize) {
  StartLevel();
  con.state = cs_open;
  // Setting the height by hand makes the console fully lowered without running the slide.
  con.height = con.fullheight;
  Change(1920, 1080);
  EXPECT_EQ(con.height, 0);
  EXPECT_TRUE(C_IsConsoleActive()) << "it still takes the keys";
  // At 54 lines a tic, a full height of 594 takes about 11 tics. The bound of 100 turns a console
  // that never arrives into a failed check instead of an endless loop.
  for (int32_t i = 0; i < 100 && con.state != cs_open; i++) C_Ticker();
  EXPECT_EQ(con.state, cs_open);
  EXPECT_EQ(con.height, 549) << "whole rows of the new size";
}

TEST_F(DisplayModeChange, OnTheTitlePageTheAutomapStaysStopped) {
  StartLevel();
  // StartLevel has set up a level, so it is cleared again to get the state of a title page.
  P_ClearLevelArrays();
  gamescreen = GS_TITLEPAGE;
  Change(1920, 1080);
  EXPECT_EQ(ScreenWidth, 1920);
  EXPECT_TRUE(amstate.stopped);
  EXPECT_EQ(amstate.framewidth, 0) << "no set-up without a level";
}

// A change in the middle of a played level reaches no tic: the world hash of
// every tic is the run's without it.
TEST(DisplayModeDeterminism, AChangeAtTicHundredKeepsTheWorld) {
  const tracescenario_t* scenario = WT_FindScenario("tworooms");
  ASSERT_NE(scenario, nullptr);
  TTempDir dir;
  // Both runs use the same scenario and options and differ only in the command hook. The checks
  // are EXPECT, since ASSERT cannot be used in a function that returns a value.
  auto run = [&](void (*command)(ticcmd_t&)) {
    traceoptions_t options;
    std::string error;
    EXPECT_TRUE(WT_ScenarioOptions(*scenario, dir.File(""), options, error)) << error;
    options.command = command;
    traceresult_t result;
    EXPECT_TRUE(WT_RunTrace(options, result, error)) << error;
    return result;
  };
  const traceresult_t plain = run(nullptr);
  const std::pair<int32_t, int32_t> saved = {ScreenWidth, ScreenHeight};
  D_ResetNotifications();
  // The harness's WAD has no palette for the screens and no automap marks,
  // and there is no video output to restart.
  D_DisplayModeCalls.ShutDownGraphics = [] {};
  // Only the four steps that need those resources are replaced; the others stay as the reset left
  // them and run in the middle of the level.
  D_DisplayModeCalls.ReInitScreens = [] {};
  D_DisplayModeCalls.InitGraphics = [] {};
  D_DisplayModeCalls.OpenAutomap = [] {};
  // The ticcmd is left untouched, so both runs get the same input. The lambda must convert to a
  // plain function pointer and cannot capture, hence the static flag that keeps the change to one
  // call.
  const traceresult_t changed = run([](ticcmd_t&) {
    static bool done = false;
    if (leveltime == 100 && !done) {
      done = true;
      D_NotifyDisplayModeChange(1920, 1080);
      D_ProcessNotifications();
    }
  });
  // Shows that the change really took place; without it, two equal traces would prove nothing.
  EXPECT_EQ(ScreenWidth, 1920);
  EXPECT_EQ(WT_CompareTraces(plain, changed), "");
  D_ResetNotifications();
  ScreenWidth = saved.first;
  ScreenHeight = saved.second;
}

}  // namespace
