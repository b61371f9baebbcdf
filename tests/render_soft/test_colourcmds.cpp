// The colour-depth, full-screen and 32-bit cache switch commands.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "../Base/video_fixture.h"
#include "Base/c_cmds.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_colourcmds.h"

namespace {

// Runs console lines through C_ExecuteCmd and checks the printed reply together with the variable
// or window mode behind it. SetUp keeps the three globals that the commands change and registers
// the commands once the video fixture is up; TearDown puts the globals back before that fixture
// closes. A command without an argument reports its setting and leaves it alone.
class ColourCommands : public TVideoTest {
 protected:
  void SetUp() override {
    TVideoTest::SetUp();
    kept = {detaillevel, r_32bittexturepaletteeffects, useexternaltextures};
    R_AddColourDepthCommands();
  }
  void TearDown() override {
    std::tie(detaillevel, r_32bittexturepaletteeffects, useexternaltextures) = kept;
    // Cleared so that a pending view resize does not carry over into the next test.
    viewsizepending = false;
    TVideoTest::TearDown();
  }
  std::string Run(const std::string& line) {
    // Capturing has to start before the command runs. An argument the command does not know still
    // counts as executed.
    TCapturePrint print;
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return print.Text();
  }
  std::tuple<int32_t, bool, bool> kept;
};

TEST_F(ColourCommands, DetailLevelTakesNamesAndNumbers) {
  detaillevel = 1;
  EXPECT_EQ(Run("detaillevel"), "Current setting: detailLevel = NORMAL.\r\n");
  EXPECT_EQ(Run("displayresolution MeDiUm"), "Current setting: detailLevel = MEDIUM.\r\n");
  EXPECT_EQ(detaillevel, 0);
  EXPECT_EQ(Run("detaillevel normal"), "Current setting: detailLevel = NORMAL.\r\n");
  // Level 0 is MEDIUM and 1 is NORMAL; 7 names neither and the level ends at 1.
  Run("detaillevel 7");
  EXPECT_EQ(detaillevel, 1);
  Run("detaillevel 0");
  Run("detaillevel nonsense");
  EXPECT_EQ(detaillevel, 0);
}

TEST_F(ColourCommands, MediumAndNormalResolution) {
  detaillevel = 0;
  EXPECT_EQ(Run("mediumres"), "Current setting: mediumres = TRUE.\r\n");
  // Both commands share detaillevel, so switching medium off sets 1 and the reply names normalres
  // instead.
  EXPECT_EQ(Run("mediumres false"), "Current setting: normalres = TRUE.\r\n");
  EXPECT_EQ(detaillevel, 1);
  EXPECT_EQ(Run("mediumresolution"), "Current setting: mediumres = FALSE.\r\n");
  EXPECT_EQ(Run("normalres no"), "Current setting: normalres = FALSE.\r\n");
  EXPECT_EQ(detaillevel, 0);
  EXPECT_EQ(Run("normalresolution maybe"), "Current setting: normalres = FALSE.\r\n");
  EXPECT_EQ(detaillevel, 0);
}

TEST_F(ColourCommands, FullScreenWordsChooseTheWindowMode) {
  Open(640, 400, 0);
  EXPECT_EQ(Run("fullscreen NO"), "Current setting: fullscreen = false.\r\n");
  EXPECT_EQ(I_WindowMode(), 2);
  // The driver must have received the mode too, not just the stored setting.
  EXPECT_EQ(I_DummyVideo().windowmode, 2);
  EXPECT_EQ(Run("fullscreen exclusive"), "Current setting: fullscreen = true(exclusive).\r\n");
  EXPECT_EQ(I_WindowMode(), 1);
  EXPECT_EQ(Run("fullscreen YES"), "Current setting: fullscreen = true(shared).\r\n");
  EXPECT_EQ(I_WindowMode(), 0);
  EXPECT_EQ(Run("fullscreen"), "Current setting: fullscreen = true(shared).\r\n");
  EXPECT_EQ(I_WindowMode(), 0);
}

TEST_F(ColourCommands, CacheSwitches) {
  r_32bittexturepaletteeffects = true;
  EXPECT_EQ(Run("use32bittexturepaletteeffects off"), "Current setting: 32bittexturepaletteeffects = FALSE.\r\n");
  EXPECT_FALSE(r_32bittexturepaletteeffects);
  // This name, without the leading "use", reads the same switch.
  EXPECT_EQ(Run("32bittexturepaletteeffects"), "Current setting: 32bittexturepaletteeffects = FALSE.\r\n");
  useexternaltextures = false;
  EXPECT_EQ(Run("useexternaltextures yes"), "Current setting: useexternaltextures = TRUE.\r\n");
  EXPECT_TRUE(useexternaltextures);
}

}  // namespace
