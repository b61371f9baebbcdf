// The renderer's console commands: what each sets, when it re-fills the slots
// or asks for a new view size, and the texts it prints.
#include <gtest/gtest.h>

#include "Base/c_cmds.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "render_soft/core/view_fixture.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/r_rendercmds.h"
#include "render_soft/r_state.h"
#include "support/test_support.h"

namespace {

// The commands write global settings, so the fixture saves the four flags and the video mode and
// puts them back after each test.
class RendererCommands : public TViewStateTest {
 protected:
  void SetUp() override {
    TViewStateTest::SetUp();
    savedflags = {zaxisshift, usefake3d, use32bitfuzzeffect, diher8bittransparency};
    savedmode = VideoMode;
    R_AddRendererCommands();
  }
  void TearDown() override {
    // The order must match the one in SetUp. All four are bools, so a swapped pair would compile
    // and restore the wrong flags.
    std::tie(zaxisshift, usefake3d, use32bitfuzzeffect, diher8bittransparency) = savedflags;
    VideoMode = savedmode;
    drawerslots = {};
    TViewStateTest::TearDown();
  }
  // The capture has to exist before the command runs. An unknown command fails the expectation
  // here, while a known one with a bad argument still counts as executed, as "zaxisshift maybe"
  // shows.
  std::string Run(const std::string& line) {
    TCapturePrint print;
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return print.Text();
  }
  std::tuple<bool, bool, bool, bool> savedflags;
  uint8_t savedmode = 0;
};

TEST_F(RendererCommands, TheAxisShiftAndFakeLookAskForANewViewSizeOnlyWhenChanged) {
  zaxisshift = true;
  EXPECT_EQ(Run("zaxisshift NO"), "Current setting: zaxisshift = FALSE.\r\n");
  EXPECT_FALSE(zaxisshift);
  EXPECT_TRUE(viewsizepending);
  // Cleared by hand so that the next two commands, a word that is no boolean and a plain query,
  // can be seen to leave it alone.
  viewsizepending = false;
  EXPECT_EQ(Run("zaxisshift maybe"), "Current setting: zaxisshift = FALSE.\r\n");
  EXPECT_EQ(Run("zaxisshift"), "Current setting: zaxisshift = FALSE.\r\n");
  EXPECT_FALSE(viewsizepending);
  // Starts from false so that "on" is a real change. The request was just seen to be unset, so the
  // one found below comes from this command.
  usefake3d = false;
  EXPECT_EQ(Run("fake3d on"), "Current setting: usefake3d = TRUE.\r\n");
  EXPECT_TRUE(viewsizepending);
  EXPECT_EQ(Run("usefake3d"), "Current setting: usefake3d = TRUE.\r\n");
}

TEST_F(RendererCommands, DrawerSettingsRefillTheSlotsOnlyWhenChanged) {
  // The requested depth decides which drawer a refill picks: 1 leads to the 32-bit fuzz drawer
  // here, and 0 further down to the 8-bit dither drawer.
  requesteddepth = 1;
  use32bitfuzzeffect = false;
  EXPECT_EQ(Run("use32bitfuzzeffect yes"), "Current setting: use32bitfuzzeffect = TRUE.\r\n");
  EXPECT_EQ(drawerslots.fuzzcolumnfunc, DrawerId::R_DrawFuzzColumn32);
  // The same value: the slots are left as they are.
  drawerslots.fuzzcolumnfunc = DrawerId::None;
  EXPECT_EQ(Run("use32bitfuzzeffect yes"), "Current setting: use32bitfuzzeffect = TRUE.\r\n");
  EXPECT_EQ(drawerslots.fuzzcolumnfunc, DrawerId::None);
  requesteddepth = 0;
  diher8bittransparency = false;
  EXPECT_EQ(Run("diher8bittransparency 1"), "Current setting: diher8bittransparency = TRUE.\r\n");
  EXPECT_EQ(drawerslots.alphacolumnfunc, DrawerId::R_DrawDitherColumn8);
}

TEST_F(RendererCommands, TheScreenSizeIsPrinted) {
  SetFrame(640, 400);
  EXPECT_EQ(Run("screenwidth"), "ScreenWidth = 640.\r\n");
  EXPECT_EQ(Run("screenheight"), "ScreenHeight = 400.\r\n");
}

TEST_F(RendererCommands, TheLightBoostFactorIsReadAndSetFromTheConsole) {
  TKeep<int32_t> keep{lightboostfactor};
  lightboostfactor = 192;
  EXPECT_EQ(Run("lightboostfactor"), "Current setting: lightboostfactor = 192\r\n");
  // 10 lies under the lower bound of 16, so the range is printed in place of the setting; 300 lies
  // within it and is stored.
  EXPECT_EQ(Run("lightboostfactor 10"), "Please specify a value in range [16..1024]\r\n");
  EXPECT_EQ(Run("lightboostfactor 300"), "Current setting: lightboostfactor = 300\r\n");
  EXPECT_EQ(lightboostfactor, 300);
  R_ShutDownLightBoost();
}

TEST_F(RendererCommands, TheCacheCommandsFreeThePurgeableBlocks) {
  // Two names lead to each text, and each name gets fresh blocks, so every alias has to do the
  // freeing itself.
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
           {"clearcache", "Texture cache clear\r\n"},
           {"cleartexturecache", "Texture cache clear\r\n"},
           {"resetcache", "Texture cache reset\r\n"},
           {"resettexturecache", "Texture cache reset\r\n"}}) {
    void* cached = nullptr;
    void* kept = nullptr;
    // The zone clears the owner's pointer when it frees a block, so a null pointer afterwards
    // shows that the purgeable block is gone. The static block must survive and is freed by hand
    // before its owner variable goes out of scope.
    Z_Malloc(64, ZONE_CACHE, &cached);
    Z_Malloc(64, ZONE_STATIC, &kept);
    EXPECT_EQ(Run(name), text);
    EXPECT_EQ(cached, nullptr) << name;
    ASSERT_NE(kept, nullptr);
    Z_Free(kept);
  }
}

}  // namespace
