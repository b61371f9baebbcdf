// The console command "suicide".
#include <gtest/gtest.h>

#include "Base/c_cmds.h"
#include "player_fixture.h"
#include "support/test_support.h"
#include "world/p_interaction.h"
#include "world/p_suicide.h"

namespace {

int32_t ConsoleCloses = 0;

class Suicide : public TPlayerTest {
 protected:
  void SetUp() override {
    TPlayerTest::SetUp();
    ConsoleCloses = 0;
    // SetUp runs before each test and the command may still be registered from the last one, so it
    // is added when absent. The lambda touches just the file's counter, not the fixture, and so
    // can outlive it.
    if (!C_CmdExists("closeconsole")) C_AddCmd("closeconsole", [](const std::string&, const std::string&) { ConsoleCloses++; });
    player->health = mo->health = 100;
  }
  std::string Run() {
    TCapturePrint print;
    P_CmdSuicide("", "");
    return print.Text();
  }
};

TEST_F(Suicide, TheShipTakes1000AndThePlayerIsToldSo) {
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(ConsoleCloses, 1);
  EXPECT_LE(mo->health, 0);
  EXPECT_EQ(player->playerstate, PST_DEAD);
  EXPECT_STREQ(player->message, "You give up too easy");
  // A second call ends in the printed refusal and does not close the console again.
  EXPECT_EQ(Run(), "You're already dead.\r\n");
  EXPECT_EQ(ConsoleCloses, 1);
}

TEST_F(Suicide, RefusedDuringDemosAndOffTheLevel) {
  // The first row has playback and recording both on and expects the playback text, so playback is
  // checked first.
  struct Case {
    bool playback, recording, level, object;
    const char* text;
  } cases[] = {
      {true, true, true, true, "P_CmdSuicide(): You can't suicide during demo playback.\r\n"},
      {false, true, true, true, "P_CmdSuicide(): You can't suicide during demo recording.\r\n"},
      {false, false, false, true, "P_CmdSuicide(): You can't suicide if you aren't playing.\r\n"},
      {false, false, true, false, "P_CmdSuicide(): You can't suicide if you aren't playing.\r\n"},
  };
  for (const Case& c : cases) {
    demoplayback = c.playback;
    demorecording = c.recording;
    gamescreen = c.level ? GS_LEVEL : GS_TITLEPAGE;
    // The fixture's own mo still points at the ship, so its health can be checked even when the
    // player has no object.
    player->mo = c.object ? mo : nullptr;
    EXPECT_NE(Run().find(c.text), std::string::npos) << c.text;
    EXPECT_EQ(mo->health, 100);
    EXPECT_EQ(ConsoleCloses, 0);
  }
  demoplayback = demorecording = false;
  gamescreen = GS_LEVEL;
  player->mo = mo;
}

}  // namespace
