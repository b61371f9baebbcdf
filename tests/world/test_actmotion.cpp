// The motion actions: thrusts, turns, velocity changes, dropping a far
// target and reaching the players near the actor.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "world/p_actmotion.h"

namespace {

// Puts a monster into a state whose action changes motion and compares angle, place and momenta
// with exact fixed-point results. Moving sets the angle and momenta before it enters the state,
// because the action runs on entry and reads them. Expected values follow the fine tables, where a
// full share is 65535 and a right angle leaves 25 instead of 0, so many of them are slightly off
// the round number.
class MotionActions : public TActionTest {
 protected:
  // A monster facing the angle with the momenta, then in the state.
  mobj_t* Moving(int32_t state, angle_t angle = 0, fixed_t momx = 0, fixed_t momy = 0, fixed_t momz = 0) {
    mobj_t* mo = Spawn(monster);
    mo->angle = angle;
    mo->momx = momx;
    mo->momy = momy;
    mo->momz = momz;
    P_SetMobjState(mo, state);
    return mo;
  }
};

TEST_F(MotionActions, TurnsByRoundedDegrees) {
  // A degree is 11930464 angle units with its fraction dropped, so 1.5 gives 17895696 and 90 gives
  // 1073741760. The last case has one parameter too many, and the actor doesn't turn.
  const struct {
    actionf_t action;
    const char* params;
    angle_t turn;
  } cases[] = {
      {A_Turn, "(1.5)", 17895696}, {A_Turn, "(-0.5)", angle_t{0} - 5965232}, {A_Turn, "(90)", 1073741760},
      {A_Turn5, nullptr, 59652320}, {A_Turn10, nullptr, 119304640},       {A_Turn, "(1, 2)", 0},
  };
  for (const auto& c : cases) {
    const mobj_t* mo = Moving(ActionState(c.action, c.params, -1), ANG45);
    // The difference is unsigned: a turn to the right wraps below zero, as the -0.5 case expects.
    EXPECT_EQ(mo->angle - ANG45, c.turn) << (c.params ? c.params : "none");
  }
}

TEST_F(MotionActions, ChangeVelocityFlags) {
  // The monster starts with momenta 10, 20, 30. CVF_RELATIVE is 1 and turns the vector by the
  // facing: forward 1 at angle 0 adds 65535 to x and 25 to y. CVF_REPLACE is 2 and drops the old
  // momenta. An unknown name counts as no flag, so the values are added along the map axes. In the
  // last case the facing is north, so sideways 1 points west: x loses 65535 and y loses 25.
  const struct {
    const char* params;
    angle_t angle;
    fixed_t momx, momy, momz;
  } cases[] = {
      {"(1, 0, 0, \"CVF_RELATIVE\")", 0, 10 + 65535, 20 + 25, 30},
      {"(1, 0, 0, 1)", 0, 10 + 65535, 20 + 25, 30},
      {"(1, 0, 0, CVF_RELATIVE|CVF_REPLACE)", 0, 65535, 25, 0},
      {"(1, 0, 0, \"CVF_RELATIVE CVF_REPLACE\")", 0, 65535, 25, 0},
      {"(1, 2, 3, 2)", ANG90, U, 2 * U, 3 * U},
      {"(1, 2, 3)", ANG90, 10 + U, 20 + 2 * U, 30 + 3 * U},
      {"(1, 0, 0, BOGUS)", ANG90, 10 + U, 20, 30},
      {"(0, 1, 0, CVF_RELATIVE)", ANG90, 10 - 65535, 20 - 25, 30},
  };
  for (const auto& c : cases) {
    const mobj_t* mo = Moving(ActionState(A_ChangeVelocity, c.params, -1), c.angle, 10, 20, 30);
    EXPECT_EQ(mo->momx, c.momx) << c.params;
    EXPECT_EQ(mo->momy, c.momy) << c.params;
    EXPECT_EQ(mo->momz, c.momz) << c.params;
  }
}

TEST_F(MotionActions, ChangeVelocityResolvesItsNamesOnce) {
  for (const char* text : {"(0, 0, 0, CVF_RELATIVE|CVF_REPLACE)", "(0, 0, 0, \"CVF_RELATIVE CVF_REPLACE\")"}) {
    // Both ways to write two flags, joined by a bar or quoted with a space, must end in the same
    // number.
    auto* list = new TCustomParamList(text);
    const int32_t state = ListState(A_ChangeVelocity, list, -1);
    Moving(state);
    Moving(state);
    EXPECT_TRUE(list->IsComputed(3)) << text;
    // Entry 3 now holds 1 | 2 = 3 in place of the names, and the second entry into the state reads
    // that number.
    EXPECT_EQ(list->IntVal(3), 3) << text;
  }
  // A list that takes no cached values counts its lookups instead; a single entry must cost a
  // single one.
  auto* uncached = new TUncachedParamList("(0, 0, 0, CVF_REPLACE)");
  Moving(ListState(A_ChangeVelocity, uncached, -1));
  EXPECT_EQ(uncached->resolved, 1);
}

TEST_F(MotionActions, ThrustsAlongTheFacing) {
  // The momenta are what the action adds, not the end result. For 2 at a right angle that is 2 *
  // -25 = -50 and 2 * 65535 = 131070. A_Recoil pushes against the facing, so both signs turn
  // round.
  const struct {
    actionf_t action;
    const char* params;
    angle_t angle;
    fixed_t momx, momy, momz;
  } cases[] = {
      {A_ThrustZ, "(2.5)", 0, 0, 0, 5 * U / 2},
      {A_ThrustXY, "(2)", ANG90, -50, 131070, 0},
      {A_ThrustXY, "(2, -90)", ANG180, -50, 131070, 0},
      // 45 rounded degrees fall 32 short of the right angle: the fine
      // cosine one step before it is +25.
      {A_ThrustXY, "(2, 45)", ANG45, 50, 131070, 0},
      {A_Recoil, "(1)", 0, -65535, -25, 0},
      {A_Recoil, "(1)", ANG90, 25, -65535, 0},
      {A_Stop, nullptr, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // A thrust starts at 0, 8, 9, which shows that it adds to what is there. A_Stop starts with 7
    // in x too, so that each momentum has something to lose.
    const mobj_t* mo = Moving(ActionState(c.action, c.params, -1), c.angle, c.action == A_Stop ? 7 : 0, 8, 9);
    // A_Stop must end at plain zero, so nothing is subtracted for it; the other cases take off the
    // starting value.
    const fixed_t basez = c.action == A_Stop ? 0 : 9;
    const fixed_t basey = c.action == A_Stop ? 0 : 8;
    EXPECT_EQ(mo->momx, c.momx) << (c.params ? c.params : "Stop");
    EXPECT_EQ(mo->momy - basey, c.momy) << (c.params ? c.params : "Stop");
    EXPECT_EQ(mo->momz - basez, c.momz) << (c.params ? c.params : "Stop");
  }
}

TEST_F(MotionActions, ScaleVelocityRoundsEachMomentum) {
  // Half of 3 * 65536 is 98304 in both signs. The tiny third momentum is there for the rounding:
  // cutting off 1.5 would give 1.
  const mobj_t* mo = Moving(ActionState(A_ScaleVelocity, "(0.5)", -1), 0, 3 * U, -3 * U, 3);
  EXPECT_EQ(mo->momx, 98304);
  EXPECT_EQ(mo->momy, -98304);
  EXPECT_EQ(mo->momz, 2);  // 1.5 rounds to even
}

TEST_F(MotionActions, AdjustSideSpotMovesThePlaceNotTheMomentum) {
  mobj_t* mo = Spawn(monster, ONFLOORZ, 64 * U, 64 * U);
  // Facing north: the 16 units go along the facing, so nearly all of the move lands in y, 16 *
  // 65535 = 16 * U - 16.
  mo->angle = ANG90;
  mo->momx = 5;
  P_SetMobjState(mo, ActionState(A_AdjustSideSpot, "(16)", -1));
  EXPECT_EQ(mo->x, 64 * U - 400);  // the fine cosine of a right angle is -25
  EXPECT_EQ(mo->y, 80 * U - 16);
  // The old momentum survives, and the move adds none.
  EXPECT_EQ(mo->momx, 5);
  EXPECT_EQ(mo->momy, 0);
}

TEST_F(MotionActions, DropFarTargetDrawsOnlyWithAChance) {
  const int32_t spawn = mobjinfo[monster].SpawnState;
  // The limit is 100, so 150 is far and 50 is near. Without a second entry no random number is
  // used. With one, a single draw is made, and the target is dropped if the draw is not below the
  // chance.
  const struct {
    const char* params;
    fixed_t dx;
    int32_t draws;
    bool drops;
  } cases[] = {
      {"(100)", 150 * U, 0, true},
      {"(100)", 50 * U, 0, false},
      {"(100, 0)", 150 * U, 1, true},    // no draw is below 0
      {"(100, 256)", 150 * U, 1, false},  // every draw is below 256
  };
  for (const auto& c : cases) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, 10 * U, 64 * U);
    mo->target = Spawn(monster, ONFLOORZ, 10 * U + c.dx, 64 * U);
    const int32_t before = P_ExtRandomIndex();
    P_SetMobjState(mo, ActionState(A_DropFarTarget, c.params, -1));
    EXPECT_EQ(P_ExtRandomIndex() - before, c.draws) << c.params;
    // Dropping the target shows as a return to the spawn state; otherwise the actor stays in the
    // action's state.
    EXPECT_EQ(mo->state == spawn, c.drops) << c.params;
  }
  // Without a target nothing counts as far, not even at a limit of 0, so the actor doesn't go back
  // to its spawn state.
  mobj_t* alone = Run(ActionState(A_DropFarTarget, "(0)", -1));
  EXPECT_NE(alone->state, spawn);
}

TEST_F(MotionActions, PlayerFloorSlideReachesHalfTheSizeAndOneStep) {
  // Half of 64 is 32, and the reach includes one fixed-point step more: 32 * U + 1 still counts on
  // either side, 32 * U + 2 doesn't.
  const struct {
    fixed_t d;
    int32_t count;
  } cases[] = {{32 * U + 1, 2}, {-(32 * U + 1), 2}, {32 * U + 2, 0}, {0, 2}};
  for (const auto& c : cases) {
    // The counter lives in the global player, so a count left by the case before would hide a
    // miss.
    players[0].floorslidecount = 0;
    mobj_t* ship = Ship(0, 100 * U + c.d, 100 * U + c.d);
    Run(ActionState(A_PlayerFloorSlide, "(64)", -1), 100 * U, 100 * U);
    EXPECT_EQ(players[0].floorslidecount, c.count) << c.d;
    // Takes the ship away before the next case puts a new one in for the same player.
    A_RemoveSelf(ship, nullptr, nullptr);
  }
  // Only one axis in reach is not enough.
  players[0].floorslidecount = 0;
  // Level in x but 40 units off in y, beyond the 32 in reach.
  Ship(0, 100 * U, 140 * U);
  Run(ActionState(A_PlayerFloorSlide, "(64)", -1), 100 * U, 100 * U);
  EXPECT_EQ(players[0].floorslidecount, 0);
}

TEST_F(MotionActions, PlayerFaceMeTurnsTheTargetPlayer) {
  mobj_t* ship = Ship(0, 30 * U, 30 * U);
  mobj_t* mo = Spawn(monster, ONFLOORZ, 120 * U, 90 * U);
  // The action reaches the player through the actor's target, and it is the actor's place the
  // player is told to face.
  mo->target = ship;
  P_SetMobjState(mo, ActionState(A_PlayerFaceMe, "(7)", -1));
  EXPECT_EQ(players[0].facetox, mo->x);
  EXPECT_EQ(players[0].facetoy, mo->y);
  EXPECT_EQ(players[0].facetotics, 7);
  // A target that is no player turns nobody.
  players[0].facetotics = 0;
  // A fresh monster has no player behind it, so the time reset above must stay 0.
  mo->target = Spawn(monster);
  P_SetMobjState(mo, ActionState(A_PlayerFaceMe, "(7)", -1));
  EXPECT_EQ(players[0].facetotics, 0);
}

}  // namespace
