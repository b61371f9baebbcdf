// The level actions that open gates on dead enemies, broken walls or a kill
// share, and the trigger switches.
#include <gtest/gtest.h>

#include "level_action_fixture.h"
#include "world/p_interaction.h"
#include "world/p_level.h"
#include "world/p_mobjspawn.h"

namespace {

class Gates : public TLevelActionTest {
 protected:
  // The door is an action that nothing but the gate's trigger starts, so its activated field shows
  // whether the trigger fired. It is set back to 0 because Start leaves an action activated, and
  // kind 40 never finishes by itself. The trigger begins disabled, so a gate has to both enable
  // and fire it.
  void SetUp() override {
    TLevelActionTest::SetUp();
    target = NewType("Target");
    mobjinfo[target].Flags = MF_SHOOTABLE | MF_COUNTKILL;
    door = Start(40);
    TZ_SetActionActivated(actions[door], 0);
    gate = AddTrigger({{static_cast<int16_t>(door), TZ_REF_START}}, 1);
  }
  // A game thing of the level with the id.
  mobj_t* Thing(int32_t id, fixed_t x = 160 * U) {
    mobj_t* mo = Spawn(target, ONFLOORZ, x, 200 * U);
    // A gate matches only things that carry this option, and it finds the id in word4.
    mo->spawnpoint.options = MTF_GAMETHING;
    mo->spawnpoint.word4 = static_cast<int16_t>(id);
    return mo;
  }
  // A gate of the kind on trigger `gate` with the ids (the rest none).
  int32_t StartGate(int16_t kind, const std::vector<std::pair<int32_t, int32_t>>& ids) {
    const int32_t a = Start(kind);
    Set32(a, 40, gate);
    for (int32_t i = 0; i < 20; i++) Set32(a, 44 + 4 * i, -1);
    for (const auto& [slot, id] : ids) Set32(a, 44 + 4 * slot, id);
    return a;
  }
  // Whether the gate opened: the trigger enabled and fired, the gate done.
  bool Opened(int32_t a) const {
    const bool open = TZ_TriggerDisabled(triggers[static_cast<size_t>(gate)]) == 0 &&
                      TZ_ActionActivated(actions[static_cast<size_t>(door)]) == 1;
    // Each call also checks that the gate action is finished exactly when it has opened, so a gate
    // that ends without opening fails here too.
    EXPECT_EQ(open, Finished(a));
    return open;
  }

  int32_t target = 0;
  int32_t door = 0;
  int32_t gate = 0;
};

TEST_F(Gates, NoListedIdsOpenAtOnce) {
  const int32_t a = StartGate(17, {});
  Tics(1);
  EXPECT_TRUE(Opened(a));
}

TEST_F(Gates, ALivingListedGameThingHoldsTheGateUntilItDies) {
  mobj_t* holder = Thing(7);
  const int32_t a = StartGate(17, {{2, 7}});
  Tics(5);
  EXPECT_FALSE(Opened(a));
  // Dying is enough: the object is not removed, and the gate opens on the next tic.
  P_DamageMobj(holder, nullptr, nullptr, 1000);
  Tics(1);
  EXPECT_TRUE(Opened(a));
}

// Each thing would hold the gate with id 7 but for a single change. In the last row the thing is
// untouched and its id is listed in slot 5, which kind 17 does not read as its slots are 0 to 4.
TEST_F(Gates, WhatDoesNotHoldAGate) {
  const struct {
    const char* what;
    void (*change)(mobj_t*);
    int16_t kind;
    int32_t slot;
  } cases[] = {
      {"an ordinary thing", [](mobj_t* mo) { mo->spawnpoint.options = 0; }, 17, 0},
      {"not shootable", [](mobj_t* mo) { mo->flags &= ~MF_SHOOTABLE; }, 17, 0},
      {"a player", [](mobj_t* mo) { mo->player = &players[2]; }, 17, 0},
      {"no health", [](mobj_t* mo) { mo->health = 0; }, 17, 0},
      {"another id", [](mobj_t* mo) { mo->spawnpoint.word4 = 8; }, 17, 0},
      {"past the five ids of kind 17", [](mobj_t*) {}, 17, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case opened the gate, so trigger and door are closed again, otherwise Opened
    // would be true from the start.
    TZ_SetTriggerDisabled(triggers[static_cast<size_t>(gate)], 1);
    TZ_SetActionActivated(actions[static_cast<size_t>(door)], 0);
    mobj_t* mo = Thing(7);
    c.change(mo);
    const int32_t a = StartGate(c.kind, {{c.slot, 7}});
    Tics(1);
    EXPECT_TRUE(Opened(a));
    // One case lends the object a player, and the pointer is taken back before the object is
    // removed.
    mo->player = nullptr;
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(Gates, KindTwentySixListsTwentyIds) {
  Thing(7);
  const int32_t a = StartGate(26, {{19, 7}});
  Tics(2);
  EXPECT_FALSE(Opened(a));
}

TEST_F(Gates, BrokenWallsOpenTheirGate) {
  Lines[0].wallhitpoints = 30;
  Lines[2].wallhitpoints = 0;
  const int32_t a = StartGate(28, {{0, 2}, {3, 0}});
  Tics(2);
  EXPECT_FALSE(Opened(a));
  Lines[0].wallhitpoints = -5;
  Tics(1);
  EXPECT_TRUE(Opened(a));
}

TEST_F(Gates, AWallOutsideTheLevelHoldsNothing) {
  // A wall that does not exist could never be broken, so it is reported and passed over instead of
  // holding the gate for good.
  const int32_t a = StartGate(28, {{1, 99}});
  Tics(2);
  EXPECT_TRUE(Opened(a));
  EXPECT_EQ(print.Text(), "I_Warning: TZ_RunActions(): Action 1: line 99 is outside the level\r\n");
}

// The share is measured against the total and not against the targets: 10 kills of 20 meet 50
// percent, 9 give 45 and do not. If either number is 0 the gate opens at once. The second way
// counts targets no longer alive, (10 - 5) x 100 / 20 = 25, and applies only when the tic divides
// by 32, so 1024 opens and 1025 does not.
TEST_F(Gates, KillShares) {
  const struct {
    int32_t targets, total, kills, living, percent, tic;
    bool opens;
  } cases[] = {
      {0, 20, 0, 0, 100, 1001, true},
      {10, 0, 0, 0, 100, 1001, true},
      {10, 20, 20, 0, 100, 1001, true},  // every kill
      {10, 20, 10, 0, 50, 1001, true},
      {10, 20, 9, 0, 50, 1001, false},
      {10, 20, 0, 5, 25, 1024, true},  // (10 - 5) x 100 / 20 on a 32nd tic
      {10, 20, 0, 5, 25, 1025, false},
      {10, 20, 0, 5, 26, 1024, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.targets << " " << c.total << " " << c.kills << " " << c.living << " "
                                    << c.percent << " " << c.tic);
    TZ_SetTriggerDisabled(triggers[static_cast<size_t>(gate)], 1);
    TZ_SetActionActivated(actions[static_cast<size_t>(door)], 0);
    std::vector<mobj_t*> alive;
    for (int32_t i = 0; i < c.living; i++) alive.push_back(Thing(-1, (100 + 20 * i) * U));
    totalgamekills = c.targets;
    totalkills = c.total;
    player->killcount = c.kills;
    leveltime = c.tic;
    const int32_t a = Start(34);
    Set32(a, 40, gate);
    Set16(a, 44, c.percent);
    // The actions are run directly so that they see leveltime just as the case has set it.
    TZ_RunActions();
    EXPECT_EQ(Opened(a), c.opens);
    // A gate that stayed shut would keep running in the later cases and might open the shared
    // trigger there, so it is ended by hand.
    TZ_SetActionFinished(actions[static_cast<size_t>(a)], 1);
    for (mobj_t* mo : alive) A_RemoveSelf(mo, nullptr, nullptr);
  }
  // These totals are globals and would outlast the test.
  totalgamekills = totalkills = 0;
}

TEST_F(Gates, TriggerSwitches) {
  const int32_t off = Start(19);
  Set8(off, 40, gate);
  TZ_SetTriggerDisabled(triggers[static_cast<size_t>(gate)], 0);
  Tics(1);
  EXPECT_EQ(TZ_TriggerDisabled(triggers[static_cast<size_t>(gate)]), 1);
  EXPECT_TRUE(Finished(off));
  const int32_t on = Start(20);
  Set8(on, 40, gate);
  Tics(1);
  EXPECT_EQ(TZ_TriggerDisabled(triggers[static_cast<size_t>(gate)]), 0);
  EXPECT_TRUE(Finished(on));
  EXPECT_EQ(TZ_ActionActivated(actions[static_cast<size_t>(door)]), 0) << "switching fires nothing";

  const int32_t far = Start(20);
  // The trigger number is one byte and is read as unsigned, so 200 stays 200 in the warning. The
  // switch finishes even though there is no such trigger, and so does not try again on every tic.
  Set8(far, 40, 200);
  Tics(1);
  EXPECT_TRUE(Finished(far));
  EXPECT_EQ(print.Text(), "I_Warning: TZ_FireTrigger(): Trigger 200 is outside the level\r\n");
}

}  // namespace
