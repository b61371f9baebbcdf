/*
 * Replaces the steps in P_TickerSteps with recorders that append text to a shared trace, then
 * compares the trace with the expected order of a tic. A thinker put into the ring records the
 * walk itself, which is not a step in that table. The tests set the level time, freeze, pause,
 * menu, console and demo flags before a tic and read from the trace and the level time what ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_format.h"
#include "thinker_fixture.h"

namespace {

std::vector<std::string> trace;

void Note(const std::string& step) { trace.push_back(step); }

// Every step of the ticker writes itself into the trace, the ring walk through
// a thinker of its own.
void InstallRecorders() {
  P_TickerSteps.MapStart = [] { Note("map-start"); };
  P_TickerSteps.PlayerEnter = [](int32_t p) { Note(FormatText("player-enter %d", p)); };
  P_TickerSteps.RunPlayer = [](player_t* p) {
    // The suffix shows the freeze flag at the moment of the call, which tells whether it was
    // cleared before or after this step.
    Note(FormatText("think %d%s", P_PlayerNumber(p), gamefreezed ? " frozen" : ""));
  };
  P_TickerSteps.RunForceFields = [] { Note("force fields"); };
  P_TickerSteps.CheckTriggerGrid = [] { Note("trigger grid"); };
  P_TickerSteps.RunActions = [] { Note("actions"); };
  P_TickerSteps.UpdateSpecials = [] { Note("specials"); };
  P_TickerSteps.UpdateAnimDefs = [] { Note("animation definitions"); };
  P_TickerSteps.RespawnQueuedItems = [] { Note("respawn queue"); };
  P_TickerSteps.Tick = [](int32_t t) { Note(FormatText("tick %d", t)); };
  P_TickerSteps.EverySecond = [](int32_t s) { Note(FormatText("second %d", s)); };
  P_TickerSteps.EveryMinute = [](int32_t m) { Note(FormatText("minute %d", m)); };
}

// Has static storage and is linked into the ring, so it must be unlinked before anything treats
// the ring's members as zone blocks.
thinker_t walker;

class Ticker : public TThinkerTest {
 protected:
  void SetUp() override {
    TThinkerTest::SetUp();
    trace.clear();
    InstallRecorders();
    walker = {nullptr, nullptr, [](thinker_t*) { Note(gamefreezed ? "the walk frozen" : "the walk"); }};
    P_AddThinker(&walker);
    // The gap at player 1 shows that absent players are skipped, not just those past a count.
    playeringame[0] = playeringame[2] = true;
  }
  void TearDown() override {
    P_InitThinkers();  // the walker is not a zone block
    TThinkerTest::TearDown();
  }

  // Runs one tic and answers whether the world ran.
  static bool Tic() {
    trace.clear();
    // The level time moves on only when the world runs, so it serves as the measure; the pause
    // flag and the trace must agree with it.
    const int32_t before = leveltime;
    P_Ticker();
    const bool ran = leveltime != before;
    EXPECT_EQ(tickerpaused, ran ? 0 : 1);
    EXPECT_EQ(ran, !trace.empty());
    return ran;
  }

  // Whether a tic runs in a network game, during demo playback, during demo
  // recording, each alone and at the same level time.
  static std::vector<bool> RunsInNetGameAndDemos() {
    std::vector<bool> runs;
    const int32_t time = leveltime;
    for (bool* flag : {&config_netgame, &demoplayback, &demorecording}) {
      *flag = true;
      // A tic that ran has advanced the time, so it is put back for the next flag; time 0 would
      // also bring in the rules of the first tic.
      leveltime = time;
      runs.push_back(Tic());
      *flag = false;
    }
    leveltime = time;
    return runs;
  }
};

TEST_F(Ticker, FirstTicRunsEveryStepInOrder) {
  // At level time 0 the tick, second and minute events all fire, since they take the time before
  // it is advanced to 1.
  P_Ticker();
  EXPECT_EQ(trace, (std::vector<std::string>{"map-start", "player-enter 0", "player-enter 2", "think 0", "think 2",
                                             "the walk", "force fields", "trigger grid", "actions", "specials",
                                             "animation definitions", "respawn queue", "tick 0", "second 0",
                                             "minute 0"}));
  EXPECT_EQ(leveltime, 1);
  EXPECT_EQ(tickerpaused, 0);
}

// A second is 35 tics: 70 / 35 gives second 2, 2100 / 35 gives second 60 and with it minute 1,
// while 2135 / 35 gives second 61 and no minute.
TEST_F(Ticker, TimerEventsFollowTheLevelTime) {
  struct Case {
    int32_t time;
    std::vector<std::string> events;
  } cases[] = {
      {1, {"tick 1"}},
      {70, {"tick 70", "second 2"}},
      {2100, {"tick 2100", "second 60", "minute 1"}},
      {2135, {"tick 2135", "second 61"}},
  };
  for (const Case& c : cases) {
    leveltime = c.time;
    trace.clear();
    P_Ticker();
    std::vector<std::string> events;
    for (const std::string& s : trace)
      if (s.starts_with("tick") || s.starts_with("second") || s.starts_with("minute")) events.push_back(s);
    EXPECT_EQ(events, c.events) << c.time;
    EXPECT_EQ(trace.front(), "think 0") << "no map-start after the first tic";
    EXPECT_EQ(leveltime, c.time + 1);
  }
}

TEST_F(Ticker, FrozenSkipsTheLevelLogicButTimeRuns) {
  gamefreezed = 1;
  leveltime = 35;
  P_Ticker();
  // Time 35 would otherwise bring "second 1", so the timer events are shown to be skipped along
  // with the walk.
  EXPECT_EQ(trace, (std::vector<std::string>{"think 0 frozen", "think 2 frozen"}));
  EXPECT_EQ(leveltime, 36);
  EXPECT_EQ(gamefreezed, 1);
}

TEST_F(Ticker, ADemoClearsTheFreezeAfterThePlayersThink) {
  for (bool* demo : {&demoplayback, &demorecording}) {
    demoplayback = demorecording = false;
    *demo = true;
    gamefreezed = 1;
    // Any time but 0 keeps map-start and the player entries out, so the players' entries come
    // first in the trace.
    leveltime = 5;
    P_Ticker();
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "think 0 frozen");
    EXPECT_EQ(trace[1], "think 2 frozen");
    // Without the "frozen" suffix: the flag was cleared between the players' thinking and the
    // walk.
    EXPECT_EQ(trace[2], "the walk");
    EXPECT_EQ(trace[3], "force fields");
    EXPECT_EQ(gamefreezed, 0);
    trace.clear();
  }
}

TEST_F(Ticker, PauseMenuAndConsoleDecideWhetherTheWorldRuns) {
  paused = true;
  EXPECT_FALSE(Tic());
  leveltime = 0;
  EXPECT_FALSE(Tic()) << "paused stops even the first tic";
  paused = false;

  menuactive = true;
  leveltime = 10;
  EXPECT_FALSE(Tic());
  players[0].viewz = 1;  // as the level set-up leaves it
  EXPECT_TRUE(Tic());
  // With player 0 at 2 and player 2 at 1, the tic can run only if the view of consoleplayer is the
  // one tested.
  players[0].viewz = 2;
  consoleplayer = 2;
  players[2].viewz = 1;
  EXPECT_TRUE(Tic()) << "the console player's view counts";
  // Brings the menu's stop back, so the runs below owe their result to the flags alone.
  players[2].viewz = 0;
  // A network game, demo playback and recording lift the menu's stop: the
  // playback opens no menu.
  EXPECT_EQ(RunsInNetGameAndDemos(), (std::vector<bool>{true, true, true}));
  menuactive = false;

  P_ConsoleActive = [] { return true; };
  leveltime = 10;
  EXPECT_FALSE(Tic());
  leveltime = 0;
  EXPECT_TRUE(Tic()) << "the first tic runs under the console";
  EXPECT_EQ(trace.front(), "map-start");
  leveltime = 10;
  EXPECT_EQ(RunsInNetGameAndDemos(), (std::vector<bool>{true, true, true}));
  P_ConsoleActive = [] { return false; };
  EXPECT_TRUE(Tic());
}

TEST_F(Ticker, ScriptEventsAreSkippedWithoutAScriptSystem) {
  P_TickerSteps = P_DefaultTickerSteps();
  EXPECT_EQ(P_TickerSteps.MapStart, nullptr);
  EXPECT_EQ(P_TickerSteps.RunPlayer, P_RunPlayer);
  EXPECT_EQ(P_TickerSteps.RespawnQueuedItems, P_RespawnQueuedItems);
  P_Ticker();
  // The recorders are gone with the old table, so only the walker still writes; the null script
  // steps are passed over even on this first tic.
  EXPECT_EQ(trace, (std::vector<std::string>{"the walk"}));
  EXPECT_EQ(leveltime, 1);
}

}  // namespace
