#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_clock.h"
#include "Base/i_system.h"
#include "game/d_event.h"
#include "game/d_main.h"
#include "game/d_net.h"
#include "game/d_ticks.h"
#include "main_loop_clock.h"
#include "support/test_support.h"

namespace {

// Which taker saw which event, as "taker:data1".
std::vector<std::string> seen;
// -1 matches none of the queued events, so by default they get through to Game.
int32_t consoletakes = -1, menutakes = -1, shutdownat = -1;

bool Console(const event_t& ev) {
  seen.push_back("c" + std::to_string(ev.data1));
  return ev.data1 == consoletakes;
}
bool Menus(const event_t& ev) {
  seen.push_back("m" + std::to_string(ev.data1));
  return ev.data1 == menutakes;
}
bool Game(const event_t& ev) {
  seen.push_back("g" + std::to_string(ev.data1));
  if (ev.data1 == shutdownat) I_IsShuttingDown = true;
  return true;
}

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    D_ResetEvents();
    D_Responders[0] = Console;
    D_Responders[1] = Menus;
    D_Responders[2] = Game;
    seen.clear();
    consoletakes = menutakes = shutdownat = -1;
  }
  void TearDown() override {
    D_ResetEvents();
    I_ResetSystemState();
  }
  static void Queue(int32_t first, int32_t count) {
    for (int32_t i = first; i < first + count; i++) D_QueueEvent({ev_keydown, i, 0, 0});
  }
  static std::string Seen() {
    std::string text;
    for (const std::string& s : seen) text += s + " ";
    return text;
  }
};

TEST_F(EventTest, ConsoleThenMenusThenGameAndTheFirstTakerEndsIt) {
  consoletakes = 1;
  menutakes = 2;
  Queue(1, 3);
  D_DispatchEvents();
  EXPECT_EQ(Seen(), "c1 c2 m2 c3 m3 g3 ");
  seen.clear();
  D_DispatchEvents();  // nothing is dispatched twice
  EXPECT_EQ(Seen(), "");
}

TEST_F(EventTest, TheFourFieldsArriveAsQueued) {
  event_t got{};
  D_Responders[0] = [](const event_t&) { return false; };
  // A captureless lambda cannot see the local event, so it writes through a static pointer, valid
  // only during this test. Menus stays in slot 1 and declines.
  static event_t* target = nullptr;
  target = &got;
  D_Responders[2] = [](const event_t& ev) {
    *target = ev;
    return true;
  };
  D_QueueEvent({ev_mouse, 5, -7, 12});
  D_DispatchEvents();
  EXPECT_EQ(got.type, ev_mouse);
  EXPECT_EQ(got.data1, 5);
  EXPECT_EQ(got.data2, -7);
  EXPECT_EQ(got.data3, 12);
}

TEST_F(EventTest, NothingIsDispatchedWhileShuttingDownAndAShutDownDropsTheRest) {
  Queue(1, 2);
  I_IsShuttingDown = true;
  D_DispatchEvents();
  EXPECT_EQ(Seen(), "");

  I_IsShuttingDown = false;
  // Clears the two events queued above, so that the second half starts from an empty ring.
  D_ResetEvents();
  SetUp();
  // Game raises the flag while handling event 2, so 3 and 4 are never offered.
  shutdownat = 2;
  Queue(1, 4);
  D_DispatchEvents();
  EXPECT_EQ(Seen(), "c1 m1 g1 c2 m2 g2 ");
  // Dropped, not kept for later.
  I_IsShuttingDown = false;
  seen.clear();
  D_DispatchEvents();
  EXPECT_EQ(Seen(), "");
}

TEST_F(EventTest, TheRingLapsAfterItsSizeInEvents) {
  // After MAXEVENTS events the head is back at the tail and the ring counts as empty. The 3
  // further ones are then all that is found, numbered from MAXEVENTS on.
  Queue(0, MAXEVENTS + 3);  // the head passes the tail: the first lap is lost
  D_DispatchEvents();
  const auto name = [](const char* kind, int32_t n) { return kind + std::to_string(n) + " "; };
  std::string last3;
  for (int32_t n = MAXEVENTS; n < MAXEVENTS + 3; n++) last3 += name("c", n) + name("m", n) + name("g", n);
  EXPECT_EQ(Seen(), last3);
  seen.clear();
  // The largest number that fits, since one more would make the full ring look empty. These events
  // also wrap round the end of the array, as the ring now starts at slot 3.
  Queue(0, MAXEVENTS - 1);  // one short of a lap: all kept
  D_DispatchEvents();
  EXPECT_EQ(seen.size(), static_cast<size_t>(3 * (MAXEVENTS - 1)));
  EXPECT_EQ(seen.back(), "g" + std::to_string(MAXEVENTS - 2));
}

// A pass dispatches at each new tic it builds a command for; with
// -singletics at its one tic.
TEST_F(EventTest, AMainLoopPassDispatchesAndRunsTics) {
  StartOneTicPass();
  Queue(7, 1);
  D_MainLoopPass();
  EXPECT_EQ(Seen(), "c7 m7 g7 ");
  EXPECT_EQ(gametic, 1);
  singletics = true;
  Queue(8, 1);
  D_MainLoopPass();
  EXPECT_EQ(Seen(), "c7 m7 g7 c8 m8 g8 ");
  EXPECT_EQ(gametic, 2);
  singletics = false;
  EndTicPasses();
}

}  // namespace
