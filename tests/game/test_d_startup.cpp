// The whole start-up in the test's process, with a fixture WAD that has a
// palette and the renderer's data; the process tests see its lines, this one
// its progress values.
#include <gtest/gtest.h>

#include <filesystem>

#include "Base/i_startup.h"
#include "Base/m_lists.h"
#include "Base/m_paths.h"
#include "Base/platform/i_window.h"
#include "game/d_main.h"
#include "game/i_main.h"
#include "hud_fixture.h"
#include "render_soft/core/render_data_fixture.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "startup_fixture.h"
#include "startup_progress.h"
#include "support/test_support.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

// Every test of this program starts with the software build's table.
const bool softwarebuildinstalled = (D_InstallBuild(D_SoftwareBuild), true);

namespace {

using StartAction = TStartUpStateTest;


TEST(StartUpSequence, ProgressRunsFromOneToAHundredInStepOrder) {
  const std::vector<int32_t> expected = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 15, 16, 20, 25, 30, 31, 32, 35,
                                         39, 40, 41, 42, 43, 44, 46, 50, 51, 55, 56, 57, 58, 59, 60, 61, 65, 66,
                                         67, 68, 69, 70, 80, 81, 82, 87, 90, 91, 92, 93, 95, 96, 97, 100};
  EXPECT_EQ(StartUpProgress(), expected);
}


// A start map outside the game's episodes and maps is clamped by the new
// game; the start says which map it plays instead.
TEST_F(StartAction, AClampedWarpNamesTheMapPlayed) {
  const struct {
    std::vector<std::string> args;
    std::string printed;
    int32_t episode, map;
  } cases[] = {
      {{"-warp", "4", "1"}, "I_Warning: D_FirstAction(): Episode 4, map 1 is out of range, playing E3M1.\r\n", 3, 1},
      {{"-warp", "2", "10"}, "I_Warning: D_FirstAction(): Episode 2, map 10 is out of range, playing E2M9.\r\n", 2,
       9},
      {{"-episode", "0"}, "I_Warning: D_FirstAction(): Episode 0, map 1 is out of range, playing E1M1.\r\n", 1, 1},
      {{"-warp", "2", "4"}, "", 2, 4},
      {{"-warp", "9", "9"}, "", 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    Reset();
    M_ResetArgv();
    M_AddParam("mox");
    for (const std::string& word : c.args) M_AddParam(word);
    D_ReadStartSwitches();
    D_ReadWarpSwitch();
    playeringame[0] = true;
    // The level set-up gives the player a ship, so the game stays on.
    G_Calls.SetupLevel = [](int32_t, int32_t) {
      static mobj_t ship;
      players[0].mo = &ship;
    };
    TCapturePrint out;
    D_FirstAction();
    EXPECT_EQ(out.Text(), c.printed);
    EXPECT_TRUE(usergame);
    EXPECT_EQ(gameepisode, c.episode);
    EXPECT_EQ(gamemap, c.map);
  }
}

// -playdemo naming a demo found nowhere warns, and the title loop runs as it
// would without the switch: it is no single demo's loop.
TEST_F(StartAction, AMissingPlayDemoLeavesTheTitleLoop) {
  Reset();
  M_ResetArgv();
  for (const char* word : {"mox", "-playdemo", "nothere"}) M_AddParam(word);
  TCapturePrint out;
  D_FirstAction();
  EXPECT_EQ(out.Text(), "I_Warning: G_DeferedPlayDemo(): Can not find demo nothere.\r\n");
  EXPECT_FALSE(singledemo);
  EXPECT_EQ(gamerequest, ga_nothing);
  EXPECT_EQ(gamescreen, GS_TITLEPAGE);
}

}  // namespace
