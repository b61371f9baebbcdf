/*
 * Runs the loop that turns clock tics into game tics and frames, with the game's steps replaced by
 * small recorders. Each recorder adds a letter to a shared trace, so a test can compare the order
 * of the steps as one string as well as their counts. Time and the network come from the net
 * fixture, which lets a test advance the clock or play a remote node. Most tests call Sync first,
 * to use up the tics since the start and empty the records.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/d_title.h"
#include "game/net_fixture.h"

namespace {

// One tic reads "RECG " and a frame "F ", with D in front when the title is to advance. These are
// globals because the recorders have no captures.
std::string trace;
int32_t frames = 0, tics = 0, exittics = 0;
// What the game ticker saw of the console player's command.
std::string commands;
// Extra tics the fake game ticker adds to gametic; anything but 0 breaks the count on purpose.
int32_t ticjump = 0;

class TicRunnerTest : public TNetTest {
 protected:
  void SetUp() override {
    TNetTest::SetUp();
    trace.clear();
    commands.clear();
    frames = tics = exittics = ticjump = 0;
    // The recorders go in by position, so their order must follow the members of D_TicCalls. The
    // first clears advancetitle, or D would be repeated for the following tics.
    D_TicCalls = {
        [] { trace += "D"; advancetitle = false; },
        [] { trace += "R"; },
        [] {
          trace += "E";
          exittics++;
        },
        [] { trace += "C"; },
        [] {
          trace += "G ";
          tics++;
          // One command serves ticrepeat tics: with 2, tics 0 and 1 both read slot 0. The
          // remainder wraps the index in the ring of BACKUPTICS slots.
          const ticcmd_t& cmd = netcmds[consoleplayer][(gametic / ticrepeat) % BACKUPTICS];
          commands += std::to_string(cmd.forwardmove) + "/" + std::to_string(cmd.chatchar) + "/" +
                      std::to_string(cmd.savegame) + "/" + std::to_string(cmd.buttons) + " ";
          gametic += ticjump;
        },
        [] {
          trace += "F ";
          frames++;
        },
    };
    StartClock();
    TCapturePrint quiet;
    D_CheckNetGame();
  }
  void TearDown() override {
    advancetitle = false;
    TNetTest::TearDown();
  }
  // The first pass takes the tics since the clock started.
  static void Sync() {
    D_RunMultipleTicks();
    trace.clear();
    commands.clear();
    frames = tics = exittics = 0;
  }
};

TEST_F(TicRunnerTest, APassRunsTheTicsThatPassedAndDrawsOnce) {
  Sync();
  AdvanceTics(3);
  advancetitle = true;
  D_RunMultipleTicks();
  EXPECT_EQ(tics, 3);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(trace, "DRECG RECG RECG F ");
  EXPECT_EQ(maketic, gametic);
  EXPECT_EQ(receivedtics[0], maketic);
}

TEST_F(TicRunnerTest, APassRunsAtLeastOneTicAndWaitsForIt) {
  Sync();
  const int32_t before = I_GetTics();
  D_RunMultipleTicks();
  EXPECT_EQ(tics, 1);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(I_GetTics(), before + 1);  // slept until the next tic
}

// Of 100 missed tics five are made up and the rest are dropped, so a stall is not followed by a
// long burst.
TEST_F(TicRunnerTest, AfterAStallFiveCommandsAreBuiltAndRun) {
  Sync();
  const int32_t made = maketic;
  AdvanceTics(100);
  D_RunMultipleTicks();
  EXPECT_EQ(maketic, made + 5);
  EXPECT_EQ(tics, 5);
  EXPECT_EQ(frames, 1);
}

// With more than one tic to spare, one beyond the real time is run to catch up (2 of 5 gives 3).
// With just one to spare the real count is run (4 of 5 gives 4), otherwise what is available, but
// at least 1.
TEST(TicCounts, OfRealAndAvailableTics) {
  struct {
    int32_t real, avail, expected;
  } cases[] = {{0, 0, 1}, {0, 5, 1}, {2, 5, 3}, {4, 5, 4}, {5, 5, 5}, {9, 5, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(D_CountTics(c.real, c.avail), c.expected) << c.real << " " << c.avail;
}

// Node 1 has sent nothing, yet the tic runs: this path does not wait for other nodes. The four
// tics on the clock still give one.
TEST_F(TicRunnerTest, SingleTicsRunsOneTicPerPassAndSendsNothing) {
  NetGame(2);
  singletics = true;
  sent.clear();
  AdvanceTics(4);
  D_RunSingleTick();
  EXPECT_EQ(tics, 1);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(gametic, 1);
  EXPECT_EQ(maketic, 1);
  NetUpdate();  // builds, but sends and reads nothing
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(receivedtics[0], 0);
}

TEST_F(TicRunnerTest, ARepeatedCommandActsOnce) {
  M_AddParam("-dup");
  M_AddParam("2");
  {
    TCapturePrint quiet;
    D_CheckNetGame();
  }
  ASSERT_EQ(ticrepeat, 2);
  Sync();
  savebutton = true;
  savebuttonslot = 1;
  saveslot10 = true;
  G_HandleEvent({ev_keydown, key_up, 0, 0});
  gamescreen = GS_LEVEL;
  G_HandleEvent({ev_keydown, key_up, 0, 0});
  AdvanceTics(2);
  D_RunMultipleTicks();
  // The second tic repeats the movement, 36, but has chat, save and button fields at 0, so one
  // press does not save twice.
  EXPECT_EQ(commands, "36/0/1/134 36/0/0/0 ");
  EXPECT_EQ(tics, 2);
  EXPECT_EQ(trace, "RECG RECG F ");
}

// The E comes from the waiting itself: the exit screen goes on while no tic can run, and the pass
// then returns without a frame.
TEST_F(TicRunnerTest, ASilentNodeStallsThePassAfterTenTics) {
  NetGame(2);
  Sync();
  AdvanceTics(1);
  D_RunMultipleTicks();
  EXPECT_EQ(tics, 0);
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(exittics, 1);
  EXPECT_EQ(trace, "E");
}

TEST_F(TicRunnerTest, WhileRecordingTheWaitGoesOnUntilTheNodeDelivers) {
  NetGame(2);
  Sync();
  demorecording = true;
  static int32_t gets = 0;
  // Set on each run, because the static keeps its count when the test is repeated in one process.
  gets = 0;
  netget = [] {
    // After 30 ms of waiting node 1 sends its first commands.
    if (++gets != 30 * 2) return;
    // The packet is queued and then fetched in the same call, so the waiting loop sees it at once.
    incoming.push_back({1, Packet(0, 0, 1, Cmds(1, 3))});
    FakeGet();
  };
  D_RunMultipleTicks();
  EXPECT_EQ(exittics, 1);  // the tic's own exit-screen step
  EXPECT_EQ(tics, 1);
  EXPECT_EQ(frames, 1);
  EXPECT_GT(I_GetTics(), 10);
  demorecording = false;
}

TEST_F(TicRunnerTest, AFollowerAheadOfTheFirstPlayerRunsFaster) {
  NetGame(2, 1);
  nodeforplayer[0] = 1;
  receivedtics[1] = 1000;  // player 0's commands are all there
  Sync();
  const int32_t clock = I_GetTics();
  for (int pass = 0; pass < 3; pass++) {
    const int32_t made = maketic;
    D_RunMultipleTicks();
    EXPECT_EQ(maketic, made + 1) << pass;  // lastclock moved back: a command more
    EXPECT_EQ(I_GetTics(), clock) << pass;
  }
}

TEST_F(TicRunnerTest, AFollowerBehindForFourPassesSlowsDown) {
  NetGame(2, 1);
  nodeforplayer[0] = 1;
  // Node 0 has built 10 commands ahead; node 1 brings one tic at a time.
  maketic = sendfrom[0] = sendfrom[1] = receivedtics[0] = 10;
  // Without this the first pass would also count the tics since the clock was last read.
  lastclock = I_GetTics();
  // The first pass only notes node 0's count.
  for (int pass = 0; pass < 5; pass++) {
    EXPECT_EQ(slowdown, 0) << pass;
    receivedtics[1] = gametic + 1;
    AdvanceTics(1);
    D_RunMultipleTicks();
  }
  EXPECT_EQ(slowdown, 1);
  EXPECT_EQ(gametic, 5);
}

// Each pending slowdown swallows one new tic: 2 tics less 1 build one command, and 2 tics against
// 3 build none and leave 1.
TEST_F(TicRunnerTest, SlowdownDropsNewTics) {
  Sync();
  const int32_t made = maketic;
  slowdown = 1;
  AdvanceTics(2);
  NetUpdate();
  EXPECT_EQ(maketic, made + 1);
  EXPECT_EQ(slowdown, 0);
  slowdown = 3;
  AdvanceTics(2);
  NetUpdate();
  EXPECT_EQ(maketic, made + 1);
  EXPECT_EQ(slowdown, 1);
}

TEST_F(TicRunnerTest, ImpossibleCountsAreFatal) {
  Sync();
  gametic = maketic = sendfrom[0] = 50;
  receivedtics[0] = 20;
  try {
    D_RunMultipleTicks();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "D_RunMultipleTicks(): lowtic < gametic");
  }

  // The first error left the counters at impossible values, so the fixture is set up afresh by
  // hand. SetUp also puts ticjump back to 0, which Sync needs.
  Reset();
  SetUp();
  Sync();
  ticjump = 10;  // a ticker that runs the counter past what arrived
  AdvanceTics(3);
  try {
    D_RunMultipleTicks();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "D_RunMultipleTicks(): gametic > lowtic");
  }
}

}  // namespace
