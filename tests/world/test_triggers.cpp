// The trigger grid under the ships, the triggers' action references and the
// per-tic run of the started actions.
#include <gtest/gtest.h>

#include "trigger_fixture.h"

namespace {

// Trigger 5 toggles action 0 (stopped at first); triggers 0..4 start action 1.
class TriggerGrid : public TTriggerTest {
 protected:
  // The five copies fill indices 0 to 4, so the toggle pushed after them is trigger 5, the number
  // the tests put in their cells. Action 0 starts as not activated and finished, which is why one
  // toggle sets it running and a second stops it. A cell that the map leaves out holds -1.
  void LoadToggle(const std::map<int32_t, int16_t>& cells) {
    std::vector<std::string> triggers(5, TarnoTrigger({{1, TZ_REF_START}}));
    triggers.push_back(TarnoTrigger({{0, TZ_REF_TOGGLE}}));
    LoadLumps(cells, {TarnoAction(40, 0, 1), TarnoAction(40)}, triggers);
  }
};

// A cell number is row times 320 plus column, with 64 units to a cell. The point (100.5, 70) is in
// column 1 of row 1, which gives 321. Nothing clamps a negative column: -65 units is column -1,
// and in row 1 that becomes 320 - 1 = 319.
TEST_F(TriggerGrid, CellOfAPointThroughTheSectorTransform) {
  TZ_SetGridSize(320, 128, nullptr);
  const struct {
    fixed_t x, y;
    int32_t xadd;
    int32_t cell;
  } cases[] = {
      {100 * U + U / 2, 70 * U, 0, 321},
      {-U - U / 2, 0, 0, 0},  // -1 unit, then 0 columns: both truncate toward zero
      {-65 * U, 0, 0, -1},
      {80 * U, 0, 16, 1},
      {-65 * U, 64 * U, 0, 319},  // column -1 runs back into row 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Sectors[0].xadd = c.xadd;
    EXPECT_EQ(TZ_GridCellAt(c.x, c.y), c.cell);
  }
  Sectors[0].xadd = 0;
  Sectors[0].xmul = -1;
  Sectors[0].ymul = 2;
  // The multipliers apply before the division into cells: -130 x -1 = 130 lands in column 2, and
  // 40 x 2 = 80 in row 1.
  EXPECT_EQ(TZ_GridCellAt(-130 * U, 40 * U), 2 + 320);
}

// The cells come back with the farthest one first and the ship's own cell last. A move of 192
// units from x = 0 gives columns 2, 1 and 0, but not column 3 where the move would end. A move of
// 30 units stays in one cell, which is listed only once.
TEST_F(TriggerGrid, CellsUnderAShipAlongItsMove) {
  TZ_SetGridSize(320, 128, nullptr);
  // Three entries are enough here: the longest case fills exactly three, and the return value says
  // how many of them count.
  int32_t cells[3] = {};
  EXPECT_EQ(TZ_GetPlayerGridCells(nullptr, cells), 0);
  const struct {
    fixed_t momx, momy;
    std::vector<int32_t> want;
  } cases[] = {
      {0, 0, {0}},
      {192 * U, 0, {2, 1, 0}},
      {30 * U, 0, {0}},
      {0, 200 * U, {2 * 320, 320, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.momx + c.momy);
    const mobj_t* ship = Ship(0, 0, 16 * U, c.momx, c.momy);
    const int32_t n = TZ_GetPlayerGridCells(ship, cells);
    EXPECT_EQ(std::vector<int32_t>(cells, cells + n), c.want);
  }
  TZ_SetGridSize(0, 0, nullptr);
  // The ship is still there, so the count of 0 comes from the empty grid and not from a missing
  // object.
  EXPECT_EQ(TZ_GetPlayerGridCells(players[0].mo, cells), 0);
}

TEST_F(TriggerGrid, MapGridPointsOnlyOnAGrid) {
  TZ_SetGridSize(320, 128, nullptr);
  TZ_MapGrid[7] = {-3, 9};
  int32_t x = 0, y = 0;
  EXPECT_TRUE(TZ_GetMapGridPoint(7, x, y));
  EXPECT_EQ(x, -3);
  EXPECT_EQ(y, 9);
  // Valid indices run from 0 to TZ_GRIDCELLS - 1, so both neighbours of that range are refused.
  EXPECT_FALSE(TZ_GetMapGridPoint(-1, x, y));
  EXPECT_FALSE(TZ_GetMapGridPoint(TZ_GRIDCELLS, x, y));
  TZ_SetGridSize(0, 0, nullptr);
  EXPECT_FALSE(TZ_GetMapGridPoint(7, x, y));
}

// The toggle makes a double firing visible: two shots at trigger 5 would leave action 0 stopped
// again, while one leaves it running. The -1 in the middle cell does not make the second meeting
// count as a new one within the same check.
TEST_F(TriggerGrid, AFastShipOverOneTriggerTwiceFiresItOnce) {
  // Columns 2, 1 and 0 of row 0 hold triggers 5, -1 and 5.
  LoadToggle({{0, 5}, {2, 5}});
  Ship(0, 16 * U, 16 * U, 192 * U);
  TZ_CheckTriggerGrid();
  EXPECT_TRUE(Running(0));  // one toggle
  EXPECT_EQ(players[0].lasttrigger, 5);
}

TEST_F(TriggerGrid, StandingStillFiresOnceLeavingAndComingBackAgain) {
  LoadToggle({{0, 5}, {1, 5}, {3, 5}});
  mobj_t* ship = Ship(0, 16 * U, 16 * U);
  TZ_CheckTriggerGrid();
  EXPECT_TRUE(Running(0));
  // A trigger fires only when it differs from the player's lasttrigger, so further checks on the
  // same spot must not flip the action back.
  TZ_CheckTriggerGrid();
  TZ_CheckTriggerGrid();
  EXPECT_TRUE(Running(0));
  // Next door is the same trigger: nothing.
  ship->x = 80 * U;
  TZ_CheckTriggerGrid();
  EXPECT_TRUE(Running(0));
  // Out to -1 and back into trigger 5.
  ship->x = 144 * U;
  TZ_CheckTriggerGrid();
  // An empty cell is remembered too. This -1 is what lets trigger 5 fire again at x = 208, which
  // is column 3.
  EXPECT_EQ(players[0].lasttrigger, -1);
  ship->x = 208 * U;
  TZ_CheckTriggerGrid();
  EXPECT_FALSE(Running(0));
  EXPECT_EQ(players[0].lasttrigger, 5);
}

// Each player has a lasttrigger of their own, so player 3 in cell 1 fires trigger 5 although
// player 0 has just fired it from cell 0.
TEST_F(TriggerGrid, EachPlayerFiresForItselfAndTheLastCheckedIsCurrent) {
  LoadToggle({{0, 5}, {1, 5}});
  EXPECT_EQ(TZ_CurrentPlayer, 0);
  Ship(0, 16 * U, 16 * U);
  Ship(3, 80 * U, 16 * U);
  TZ_CheckTriggerGrid();
  EXPECT_FALSE(Running(0));  // toggled twice
  EXPECT_EQ(players[3].lasttrigger, 5);
  EXPECT_EQ(TZ_CurrentPlayer, 3);
  // With no player in the game it stays.
  playeringame[0] = playeringame[3] = false;
  TZ_CheckTriggerGrid();
  EXPECT_EQ(TZ_CurrentPlayer, 3);
  // The loader puts it back.
  LoadToggle({});
  EXPECT_EQ(TZ_CurrentPlayer, 0);
}

TEST_F(TriggerGrid, ADisabledTriggerFiresNothingButIsMet) {
  LoadLumps({{0, 0}}, {TarnoAction(40)}, {TarnoTrigger({{0, TZ_REF_START}}, 1)});
  Ship(0, 16 * U, 16 * U);
  TZ_CheckTriggerGrid();
  EXPECT_FALSE(Running(0));
  // The disabled trigger is still recorded as the last one met, just like one that fired.
  EXPECT_EQ(players[0].lasttrigger, 0);
}

class TriggerReferences : public TTriggerTest {};

// Start sets activated to 1 and clears any finished value, here 34. Stop marks the action finished
// but leaves activated at 1. Toggle picks between the two by the finished field: 0 becomes 1, and
// 1 becomes 0 with activated set. Operations 2 and 4 change neither field.
TEST_F(TriggerReferences, OperationsOnTheActionFields) {
  const struct {
    int16_t operation;
    uint8_t activated;
    int32_t finished;
    uint8_t wantactivated;
    int32_t wantfinished;
  } cases[] = {
      {TZ_REF_START, 0, 34, 1, 0},  {TZ_REF_STOP, 1, 0, 1, 1},  {TZ_REF_TOGGLE, 1, 0, 1, 1},
      {TZ_REF_TOGGLE, 0, 1, 1, 0},  {2, 0, 34, 0, 34},          {4, 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    LoadLumps({}, {TarnoAction(40, c.activated, c.finished)}, {TarnoTrigger({{0, c.operation}})});
    TZ_FireTrigger(0);
    EXPECT_EQ(TZ_ActionActivated(TarnoActions[0]), c.wantactivated);
    EXPECT_EQ(TZ_ActionFinished(TarnoActions[0]), c.wantfinished);
  }
}

TEST_F(TriggerReferences, OnlyTheCountedReferencesApply) {
  // Operation 2 does nothing, so the filler references leave action 0 alone and only the entries
  // at 1 and 149 can show how far the loop went. A count of 2 reaches the first of them, and 150
  // reaches both. A count of 1000 acts like 150, and a negative one applies nothing.
  std::vector<tarnoreference_t> refs(150, {0, 2});
  refs[1] = {1, TZ_REF_START};
  refs[149] = {2, TZ_REF_START};
  const struct {
    int32_t count;
    bool first, last;
  } cases[] = {{1, false, false}, {2, true, false}, {150, true, true}, {1000, true, true}, {-5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    LoadLumps({}, {TarnoAction(40), TarnoAction(40), TarnoAction(40)}, {TarnoTrigger(refs, 0, c.count)});
    TZ_FireTrigger(0);
    EXPECT_EQ(Running(1), c.first);
    EXPECT_EQ(Running(2), c.last);
  }
}

// Each bad number is reported once per level, however often it is met. A bad reference does not
// end the list: the third one still starts action 0 after 7 and -2 were skipped.
TEST_F(TriggerReferences, NumbersOutsideTheLevelAreWarnedOnceAndIgnored) {
  LoadLumps({{0, 4}}, {TarnoAction(40)}, {TarnoTrigger({{7, TZ_REF_START}, {-2, TZ_REF_STOP}, {0, TZ_REF_START}})});
  TCapturePrint print;
  for (int32_t i = 0; i < 2; i++) {
    TZ_FireTrigger(0);
    TZ_FireTrigger(9);
  }
  Ship(0, 16 * U, 16 * U);
  TZ_CheckTriggerGrid();  // cell 0 names trigger 4
  EXPECT_TRUE(Running(0));
  EXPECT_EQ(print.Text(),
            "I_Warning: TZ_FireTrigger(): Action 7 is outside the level\r\n"
            "I_Warning: TZ_FireTrigger(): Action -2 is outside the level\r\n"
            "I_Warning: TZ_FireTrigger(): Trigger 9 is outside the level\r\n"
            "I_Warning: TZ_FireTrigger(): Trigger 4 is outside the level\r\n");
  // A new level warns again.
  print.Clear();
  LoadLumps({}, {}, {});
  TZ_FireTrigger(9);
  EXPECT_EQ(print.Text(), "I_Warning: TZ_FireTrigger(): Trigger 9 is outside the level\r\n");
}

class RunActions : public TTriggerTest {};

// An action runs only with activated exactly 1 and finished 0. That leaves out action 1 (not
// activated), action 3 (finished) and action 4 (activated 2), so each pass records 0, 2 and 5 as
// pairs of index and kind.
TEST_F(RunActions, StartedActionsRunInTableOrderByKind) {
  // Kinds 40 and 13 (with no sector to move) never finish.
  LoadLumps({}, {TarnoAction(40, 1), TarnoAction(5, 0), TarnoAction(40, 1), TarnoAction(7, 1, 1),
                 TarnoAction(2, 2), TarnoAction(13, 1)},
            {});
  WatchRuns();
  TZ_RunActions();
  TZ_RunActions();
  const std::vector<std::pair<int32_t, int16_t>> once = {{0, 40}, {2, 40}, {5, 13}};
  std::vector<std::pair<int32_t, int16_t>> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(ran, twice);
  EXPECT_TRUE(Running(2));  // kind 40 never finishes
}

// Kind 43 is still known and runs in both passes, after the two unknown entries ahead of it in the
// table. The second pass repeats no warning.
TEST_F(RunActions, UnknownKindsNeverRunAndAreWarnedOnce) {
  LoadLumps({}, {TarnoAction(44, 1), TarnoAction(-1, 1), TarnoAction(43, 1)}, {});
  WatchRuns();
  TCapturePrint print;
  TZ_RunActions();
  TZ_RunActions();
  EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int16_t>>{{2, 43}, {2, 43}}));
  EXPECT_EQ(print.Text(),
            "I_Warning: TZ_RunActions(): Action 0 has unknown kind 44\r\n"
            "I_Warning: TZ_RunActions(): Action 1 has unknown kind -1\r\n");
}

// Firing a trigger only changes the action's fields. The work itself waits for the next
// TZ_RunActions, so nothing is recorded until that call.
TEST_F(RunActions, AStartReferenceRunsTheActionAtTheNextRun) {
  LoadLumps({}, {TarnoAction(40, 0, 1)}, {TarnoTrigger({{0, TZ_REF_START}})});
  WatchRuns();
  TZ_RunActions();
  EXPECT_TRUE(ran.empty());
  TZ_FireTrigger(0);
  TZ_RunActions();
  EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int16_t>>{{0, 40}}));
}

}  // namespace
