// Aspect correction: the monitor's stretch from its display modes, a forced
// ratio, and the commands that change them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/platform/i_videoout.h"
#include "render_soft/core/r_widescreen.h"
#include "render_soft/core/view_fixture.h"
#include "support/test_support.h"

namespace {

// Keeps monitoraspectfactor as well, which the base fixture does not save, and resets the dummy
// video's modes after each test.
class Aspect : public TViewStateTest {
 protected:
  void SetUp() override {
    TViewStateTest::SetUp();
    savedmonitor = monitoraspectfactor;
  }
  void TearDown() override {
    I_ResetDummyVideo();
    monitoraspectfactor = savedmonitor;
    TViewStateTest::TearDown();
  }
  // Empties the command table first because R_InitAspect registers the aspect commands, and this
  // helper runs many times in one test. The commands stay registered afterwards for Run to use.
  static double MonitorFactor(const std::vector<TDummyVideoState::mode_t>& modes) {
    I_DummyVideo().modes = modes;
    C_ResetCmds();
    R_InitAspect();
    return monitoraspectfactor;
  }
  static std::string Run(const std::string& line) {
    TCapturePrint print;
    C_ExecuteCmd(line);
    return print.Text();
  }
  double savedmonitor = 1.0;
};

// The factor is the chosen mode's ratio over 4:3, held within 1 and 2: 1920 x 1200 gives 1.6 /
// 1.3333 = 1.2, and 3840 x 1200 gives 2.4, cut to 2. In the first case 2560 x 1080 is wider but
// lower than 1920 x 1200, and the earlier mode stays.
TEST_F(Aspect, TheMonitorFactorFollowsTheBestModeInListedOrder) {
  const struct {
    std::vector<TDummyVideoState::mode_t> modes;
    double factor;
  } cases[] = {
      {{{1920, 1200, 32}, {2560, 1080, 32}}, 1.2},
      {{{1280, 1024, 32}, {1920, 1080, 32}}, 1920.0 / 1080 / (4.0 / 3.0)},
      // 5:4 is narrower than 4:3.
      {{{1280, 1024, 32}}, 1.0},
      // Only 32-bit modes count, and only larger than 640 x 480 both ways.
      {{{2560, 1080, 16}, {800, 480, 32}}, 1.0},
      {{{640, 480, 32}, {3840, 1200, 32}}, 2.0},
      {{}, 1.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(MonitorFactor(c.modes), c.factor) << c.modes.size();
  EXPECT_NEAR(MonitorFactor({{1280, 1024, 32}, {1920, 1080, 32}}), 1.3333, 1e-4);
  // The dummy video's default state must also give exactly 1.
  I_ResetDummyVideo();
  C_ResetCmds();
  R_InitAspect();
  EXPECT_EQ(monitoraspectfactor, 1.0);
}

TEST_F(Aspect, ForcedRatioOrMonitorWithinOneAndTwo) {
  monitoraspectfactor = 1.5;
  const struct {
    bool support;
    std::string text;
    double factor;
    std::string after;
  } cases[] = {
      {false, "16:9", 1.0, "16:9"},
      {true, "3:1", 2.0, "3"},
      {true, "0.5", 1.5, "0"},
      {true, "16:9", 16.0f / 9.0f / (4.0 / 3.0), "1.7777778"},
      {true, " 16 / 9 ", 16.0f / 9.0f / (4.0 / 3.0), "1.7777778"},
      {true, "1,5", 1.125, "1.5"},
      {true, "16:0", 1.5, "0"},
      {true, "wide", 1.5, "0"},
      {true, "0.00", 1.5, "0"},
  };
  for (const auto& c : cases) {
    widescreensupport = c.support;
    forcedaspect = c.text;
    EXPECT_DOUBLE_EQ(R_WidescreenFactor(), c.factor) << c.text;
    EXPECT_EQ(forcedaspect, c.after) << c.text;
  }
}

TEST_F(Aspect, CommandsPrintTheSettingAndRequestAViewSizeChange) {
  // Called for its side effect: it registers the commands used below.
  MonitorFactor({});
  widescreensupport = true;
  // The short name reports the full setting's name, and asking without a value requests no
  // view-size change.
  EXPECT_EQ(Run("widescreen"), "Current setting: widescreensupport = TRUE.\r\n");
  EXPECT_FALSE(viewsizepending);
  EXPECT_EQ(Run("widescreensupport no"), "Current setting: widescreensupport = FALSE.\r\n");
  EXPECT_FALSE(widescreensupport);
  EXPECT_TRUE(viewsizepending);
  // Cleared by hand after each accepted change, so that the next check sees only its own command's
  // request.
  viewsizepending = false;
  // Not a boolean: the value stays.
  EXPECT_EQ(Run("widescreen maybe"), "Current setting: widescreensupport = FALSE.\r\n");
  EXPECT_FALSE(viewsizepending);

  excludewidescreenplayersprites = false;
  EXPECT_EQ(Run("excludewidescreenplayersprites yes"), "Current setting: excludewidescreenplayersprites = TRUE.\r\n");
  EXPECT_TRUE(excludewidescreenplayersprites);
  EXPECT_TRUE(viewsizepending);
  viewsizepending = false;

  forcedaspect = "0";
  EXPECT_EQ(Run("forcedaspect"), "Current setting: forcedaspect = 0.\r\n");
  EXPECT_FALSE(viewsizepending);
  // Stored as typed; read at the next view-size change.
  EXPECT_EQ(Run("forcedaspect 16:9"), "Current setting: forcedaspect = 16:9.\r\n");
  EXPECT_EQ(forcedaspect, "16:9");
  EXPECT_TRUE(viewsizepending);
}

}  // namespace
