// Using: interactive objects within reach, then the lines ahead up to the
// first that takes the use or closes the way.
#include <gtest/gtest.h>

#include "Base/m_defaults.h"
#include "shot_fixture.h"
#include "world/p_level.h"
#include "world/p_player.h"
#include "world/p_uselines.h"

namespace {

std::vector<int32_t> UsedLines;

class UseLines : public TShotTest {
 protected:
  // Shared lines 2 (x 60) and 5 (x 90) lie 20 and 50 units ahead.
  std::vector<TStripRoom> Rooms() override { return {{60}, {90}, {512}}; }

  // The base set-up has to run first: it provides the shooter, which is then tied to the player in
  // both directions.
  void SetUp() override {
    TShotTest::SetUp();
    player = &players[0];
    player->mo = shooter;
    shooter->player = player;
    UsedLines.clear();
    PS_EventUseLine = [](mobj_t*, int32_t line, int32_t side) { UsedLines.push_back(line * 10 + side); };
  }
  // The hook is global and would otherwise stay set after the test has ended.
  void TearDown() override {
    PS_EventUseLine = nullptr;
    TShotTest::TearDown();
  }

  player_t* player = nullptr;
};

TEST_F(UseLines, AnInteractiveObjectWithinReachTargetsTheUserAndEntersItsInteractState) {
  struct Case {
    const char* what;
    // The user stands at x 40, so an object at 120 is 80 units away and within the 96, while one
    // at 180 is 140 away.
    fixed_t x, z;
    bool interactive, alive, hasstate, used;
  } cases[] = {
      {"ready", 120 * U, 0, true, true, true, true},
      {"not interactive", 120 * U, 0, false, true, true, false},
      {"dead", 120 * U, 0, true, false, true, false},
      {"no interact state", 120 * U, 0, true, true, false, false},
      {"above the user", 120 * U, 40 * U, true, true, true, false},
      {"beyond 96 units", 180 * U, 0, true, true, true, false},
  };
  for (const Case& c : cases) {
    // A fresh type for each case keeps an InteractState set by one case out of the next.
    const int32_t type = NewType("Console");
    const int32_t interact = NewState(-1, 0);
    if (c.hasstate) mobjinfo[type].InteractState = interact;
    mobj_t* mo = Spawn(type, c.z, c.x, 100 * U);
    if (c.interactive) mo->flags2_ex |= MF2_EX_INTERACTIVE;
    if (!c.alive) mo->health = 0;
    // Taken before the use, so that a refused case can show the state did not change.
    const int32_t spawn = mo->state;
    P_UseLinesAhead(player);
    EXPECT_EQ(mo->state, c.used ? interact : spawn) << c.what;
    EXPECT_EQ(mo->target, c.used ? shooter : nullptr) << c.what;
    // An object left behind would still lie near the user when the next case runs.
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(UseLines, TheFirstSpecialLineTakesTheUseUnlessItLetsItPass) {
  struct Case {
    const char* what;
    int16_t special, flags;
    bool compatibility, closed, reachessecond;
  } cases[] = {
      {"a plain open line", 0, 0, false, false, true},
      {"a plain closed line", 0, 0, false, true, false},
      {"a special line", 7, 0, false, false, false},
      {"a special line passing the use on", 7, ML_PASSUSE, false, false, true},
      {"the same in compatibility mode", 7, ML_PASSUSE, true, false, false},
  };
  for (const Case& c : cases) {
    Lines[2].Special = c.special;
    Lines[2].flags = static_cast<int16_t>(ML_TWOSIDED | c.flags);
    Lines[5].flags = ML_TWOSIDED | ML_SCRIPTTRIGGER;
    Sectors[1].CeilingHeight = c.closed ? 0 : 128 * U;
    compatibilitymode = c.compatibility;
    UsedLines.clear();
    P_UseLinesAhead(player);
    EXPECT_EQ(UsedLines, c.reachessecond ? std::vector<int32_t>{51} : std::vector<int32_t>{}) << c.what;
  }
}

TEST_F(UseLines, AScriptLineRunsItsUseEventOnlyWithinReachAndForUsersThatMay) {
  Lines[2].flags = ML_TWOSIDED | ML_SCRIPTTRIGGER;
  P_UseLinesAhead(player);
  EXPECT_EQ(UsedLines, std::vector<int32_t>{21}) << "line 2 from its back side";
  UsedLines.clear();
  shooter->flags2_ex |= MF2_EX_DONTRUNSCRIPTS;
  P_UseLinesAhead(player);
  EXPECT_TRUE(UsedLines.empty());
  // Cleared so that only the distance can explain the empty list below.
  shooter->flags2_ex = 0;
  shooter->x = -30 * U;  // line 2 is 90 units ahead now
  P_UseLinesAhead(player);
  EXPECT_TRUE(UsedLines.empty());
}

}  // namespace
