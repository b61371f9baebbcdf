// Demos that can not play: a header without its console player, a map that is
// not loaded. Each is refused with a warning, and whatever ran goes on.
#include "game/demo_fixture.h"

#include "Base/i_error.h"
#include "game/d_title.h"

namespace {

class DemoRefusal : public TDemoTest {
 protected:
  void SetUp() override {
    TDemoTest::SetUp();
    // E3M9 is missing, as in a data file without the third episode's end.
    TWadWriter wad;
    for (const char* map : {"E1M1", "E2M5", "E3M1"}) wad.AddString(map, "");
    InstallLumps(wad);
  }
};

demoheader_t Header(uint8_t episode, uint8_t map) {
  demoheader_t h;
  h.episode = episode;
  h.map = map;
  h.helperdrones = 2;
  return h;
}

struct TBadDemo {
  const char* name;
  demoheader_t header;
  const char* warning;
};

std::vector<TBadDemo> BadDemos() {
  demoheader_t nobody = Header(1, 1);
  nobody.present[0] = false;
  demoheader_t absent = Header(1, 1);
  absent.consoleplayer = 2;
  absent.present[1] = true;
  const char* damaged = "I_Warning: G_DoPlayDemo(): Demo bad.lmp is damaged\r\n";
  return {
      {"no player present", nobody, damaged},
      {"console player absent", absent, damaged},
      {"missing map", Header(3, 9), "I_Warning: G_DoPlayDemo(): Demo bad.lmp needs map E3M9, which is not loaded\r\n"},
      {"clamped to a missing map", Header(5, 12),
       "I_Warning: G_DoPlayDemo(): Demo bad.lmp needs map E3M9, which is not loaded\r\n"},
      {"test map", Header(9, 9), "I_Warning: G_DoPlayDemo(): Demo bad.lmp needs map E9M9, which is not loaded\r\n"},
  };
}

// Plays the request and gives what was printed.
std::string Refused() {
  TCapturePrint out;
  G_DoPlayDemo();
  return out.Text();
}

TEST_F(DemoRefusal, WithoutAGameTheTitleLoopMovesOn) {
  for (const TBadDemo& bad : BadDemos()) {
    SCOPED_TRACE(bad.name);
    ResetGameState();
    D_ResetTitleLoop();
    gamescreen = GS_LEVEL;  // as the last title demo left it
    pagetic = 100;
    WriteFile("bad.lmp", EngineDemo(bad.header, 35));
    {
      TCapturePrint quiet;
      ASSERT_TRUE(G_DeferedPlayDemo("bad"));
    }
    EXPECT_EQ(Refused(), bad.warning);
    EXPECT_FALSE(demoplayback);
    EXPECT_EQ(gamerequest, ga_nothing);
    EXPECT_EQ(gamescreen, GS_TITLEPAGE);
    D_TitleTicker();
    EXPECT_TRUE(advancetitle);
  }
}

// -playdemo and -timedemo give way to the title loop: its demos are neither
// the single demo nor timed.
TEST_F(DemoRefusal, TheStartUpsDemoGivesWayToTheTitleLoop) {
  for (const bool timed : {false, true}) {
    for (const TBadDemo& bad : BadDemos()) {
      SCOPED_TRACE(std::string(bad.name) + (timed ? " timed" : " single"));
      ResetGameState();
      D_ResetTitleLoop();
      pagetic = 100;
      singletics = false;
      WriteFile("bad.lmp", EngineDemo(bad.header, 35));
      if (timed) {
        G_StartTimeDemo("bad");
      } else {
        singledemo = true;
        TCapturePrint quiet;
        ASSERT_TRUE(G_DeferedPlayDemo("bad"));
      }
      EXPECT_EQ(Refused(), bad.warning);
      EXPECT_FALSE(demoplayback);
      EXPECT_FALSE(singledemo);
      EXPECT_FALSE(timingdemo);
      EXPECT_FALSE(singletics);
      EXPECT_EQ(gamescreen, GS_TITLEPAGE);
      EXPECT_EQ(pagetic, 0);
    }
  }
}

TEST_F(DemoRefusal, AGameGoesOn) {
  for (const TBadDemo& bad : BadDemos()) {
    SCOPED_TRACE(bad.name);
    ResetGameState();
    G_StartNewGame(2, 2, 5);
    ASSERT_TRUE(usergame);
    players[0].mo->x = 77;
    WriteFile("bad.lmp", EngineDemo(bad.header, 35));
    {
      TCapturePrint quiet;
      ASSERT_TRUE(G_DeferedPlayDemo("bad"));
    }
    EXPECT_EQ(Refused(), bad.warning);
    EXPECT_FALSE(demoplayback);
    EXPECT_TRUE(usergame);
    EXPECT_EQ(gamescreen, GS_LEVEL);
    EXPECT_EQ(gameepisode, 2);
    EXPECT_EQ(gamemap, 5);
    EXPECT_EQ(players[0].mo->x, 77);
    EXPECT_EQ(helperdrones, 0);
  }
}

TEST_F(DemoRefusal, APlayingDemoGoesOn) {
  for (const TBadDemo& bad : BadDemos()) {
    SCOPED_TRACE(bad.name);
    ResetGameState();
    demoheader_t good = Header(2, 5);
    good.helperdrones = 3;
    WriteFile("good.lmp", EngineDemo(good, 3));
    WriteFile("bad.lmp", EngineDemo(bad.header, 35));
    {
      TCapturePrint quiet;
      ASSERT_TRUE(G_DeferedPlayDemo("good"));
      G_DoPlayDemo();
      ASSERT_TRUE(G_DeferedPlayDemo("bad"));
    }
    EXPECT_EQ(Next().forwardmove, 1);
    EXPECT_EQ(Refused(), bad.warning);
    EXPECT_TRUE(demoplayback);
    EXPECT_EQ(helperdrones, 3);
    EXPECT_EQ(Next().forwardmove, 2);
    EXPECT_EQ(Next().forwardmove, 3);
    Next();
    EXPECT_FALSE(demoplayback);
    EXPECT_EQ(helperdrones, 0);
  }
}

// The map looked for is the one the demo's new game loads.
TEST_F(DemoRefusal, AnEpisodeBeyondTheThirdPlaysItsMapInTheThird) {
  WriteFile("far.lmp", EngineDemo(Header(7, 1), 1));
  TCapturePrint out;
  ASSERT_TRUE(G_DeferedPlayDemo("far"));
  out.Clear();
  G_DoPlayDemo();
  EXPECT_EQ(out.Text().find("I_Warning"), std::string::npos) << out.Text();
  EXPECT_TRUE(demoplayback);
  EXPECT_EQ(gameepisode, 3);
  EXPECT_EQ(gamemap, 1);
}

// The demo that takes over a playing one starts from the settings and players
// the game had before either demo.
TEST_F(DemoRefusal, ADemoStartedOverAnotherStartsFromTheGamesOwnSettings) {
  demoheader_t net = Header(1, 1);
  net.present[2] = true;
  net.helperdrones = 3;
  net.dogjumping = 0;
  net.compatibility = true;
  WriteFile("net.lmp", EngineDemo(net, 3));
  WriteFile("one.lmp", EngineDemo(Header(2, 5), 1));
  TCapturePrint quiet;
  ASSERT_TRUE(G_DeferedPlayDemo("net"));
  G_DoPlayDemo();
  ASSERT_TRUE(config_netgame);
  ASSERT_TRUE(G_DeferedPlayDemo("one"));
  G_DoPlayDemo();
  EXPECT_FALSE(config_netgame);
  EXPECT_FALSE(netdemo);
  EXPECT_FALSE(playeringame[2]);
  EXPECT_EQ(helperdrones, 2);
  EXPECT_EQ(Next().forwardmove, 1);
  Next();
  EXPECT_FALSE(demoplayback);
  EXPECT_EQ(helperdrones, 0);
  EXPECT_EQ(dog_jumping, 1);
  EXPECT_FALSE(compatibilitymode);
}

}  // namespace
