// The steering actions: homing on the nearest player, matching the target's
// height and following the master, in the 256-unit room (ceiling 128).
#include <gtest/gtest.h>

#include "Base/r_angles.h"
#include "Base/tables.h"
#include "action_fixture.h"

namespace {

constexpr angle_t FIFTEENDEGREES = 15 * 11930464u;

class SteerActions : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    mobjinfo[monster].Speed = 8 * U;
  }
  // The actor at (64, 64) and the height, facing east, in the state.
  mobj_t* Actor(fixed_t z, int32_t state, fixed_t momz = 0, mobj_t* other = nullptr) {
    mobj_t* mo = Spawn(monster, z, 64 * U, 64 * U);
    mo->momz = momz;
    mo->target = mo->master = other;
    P_SetMobjState(mo, state);
    return mo;
  }
};

TEST_F(SteerActions, TraceNearestPlayerDrawsItsChance) {
  Ship(0, 64 * U, 200 * U);
  for (const auto& [chance, acts] : {std::pair{"(199)", false}, std::pair{"(200)", true}}) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, 64 * U, 64 * U);
    AdvanceTo(P_Random, 200);
    P_SetMobjState(mo, ActionState(A_TraceNearestPlayer, chance, -1));
    EXPECT_EQ(mo->angle != 0, acts) << chance;
    EXPECT_EQ(mo->momy != 0, acts) << chance;
  }
}

TEST_F(SteerActions, TraceNearestPlayerTurnsAtMostTheMaximum) {
  const struct {
    const char* params;
    fixed_t x, y;
    angle_t angle;  // 0: facing the player exactly
  } cases[] = {
      {"(255)", 64 * U, 200 * U, FIFTEENDEGREES},
      {"(255, 30)", 64 * U, 200 * U, 30 * 11930464u},
      {"(255, 30)", 64 * U, -100 * U, angle_t{0} - 30 * 11930464u},
      {"(255)", 200 * U, 70 * U, 0},
      {"(255, 0.5)", 200 * U, 70 * U, 5965232},
  };
  for (const auto& c : cases) {
    mobj_t* ship = Ship(0, c.x, c.y);
    const mobj_t* mo = Actor(0, ActionState(A_TraceNearestPlayer, c.params, -1));
    const angle_t want = c.angle ? c.angle : R_PointToAngle2(mo->x, mo->y, ship->x, ship->y);
    EXPECT_EQ(mo->angle, want) << c.params << " " << c.y;
    EXPECT_EQ(mo->momx, FixedMulFloor(8 * U, FineCosineTable[want >> ANGLETOFINESHIFT])) << c.params;
    EXPECT_EQ(mo->momy, FixedMulFloor(8 * U, FineSineTable[want >> ANGLETOFINESHIFT])) << c.params;
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

TEST_F(SteerActions, TraceNearestPlayerClimbsByAnEighthAtMost) {
  // 128 units at 8 a tic: 16 steps to rise 64 units, 4 units a tic wanted.
  const struct {
    fixed_t momz, after;
  } cases[] = {{0, 8192}, {4 * U - 8192, 4 * U}, {4 * U + 100, 4 * U}, {5 * U, 5 * U - 8192}};
  Ship(0, 192 * U, 64 * U, 64 * U);
  for (const auto& c : cases) {
    const mobj_t* mo = Actor(0, ActionState(A_TraceNearestPlayer, "(255)", -1), c.momz);
    EXPECT_EQ(mo->momz, c.after) << c.momz;
  }
}

TEST_F(SteerActions, TraceNearestPlayerPicksTheNearestLivingShip) {
  Ship(0, 64 * U, 200 * U);
  mobj_t* dead = Ship(1, 120 * U, 64 * U);
  dead->health = -1;
  Ship(2, 64 * U, 10 * U);
  const mobj_t* mo = Actor(0, ActionState(A_TraceNearestPlayer, "(255, 180)", -1));
  EXPECT_EQ(mo->angle, ANG270);
  playeringame[0] = playeringame[2] = false;
  const mobj_t* none = Actor(0, ActionState(A_TraceNearestPlayer, "(255)", -1));
  EXPECT_EQ(none->momx, 0);
  EXPECT_EQ(none->angle, 0u);
}

TEST_F(SteerActions, MatchTargetZ) {
  const struct {
    const char* params;
    int32_t speed;
    fixed_t z, momz, targetz, after;
  } cases[] = {
      {"(0)", 8 * U, 40 * U, 5, 100 * U, 5},              // no acceleration: nothing
      {nullptr, 8 * U, 40 * U, 0, 100 * U, U},            // defaults 1.0 ...
      {nullptr, 8 * U, 40 * U, 0, 10 * U, -U},
      {nullptr, 8 * U, 40 * U, 0, 41 * U, 0},             // ... tolerance 1.0
      {nullptr, 8 * U, 40 * U, 0, 42 * U, U},
      {nullptr, 32 * U, 40 * U, 16 * U, 56 * U, 15 * U},  // within: 15/16 ...
      {nullptr, 8 * U, 40 * U, 16 * U, 56 * U, 8 * U},    // ... kept to the maximum
      {nullptr, 2, 40 * U, 3 * U / 2, 100 * U, 2 * U},    // speed in units
      {nullptr, 8 * U, 40 * U, 8 * U, 100 * U, 8 * U},    // speed in 16.16
      {"(3.0, 1.0, 2.5)", 8 * U, 40 * U, 0, 100 * U, 5 * U / 2},
      {"(1.0, 0)", 8 * U, 40 * U, 0, 40 * U, 0},
      {"(3.0)", 8 * U, 108 * U, 8 * U, 120 * U, 2 * U},   // ceiling: half the room
      {"(3.0)", 8 * U, 2 * U, -3 * U, 0, -2 * U},         // floor: down to it
  };
  for (const auto& c : cases) {
    mobjinfo[monster].Speed = c.speed;
    mobj_t* target = Spawn(monster, c.targetz, 128 * U, 128 * U);
    const mobj_t* mo = Actor(c.z, ActionState(A_MatchTargetZ, c.params, -1), c.momz, target);
    EXPECT_EQ(mo->momz, c.after) << (c.params ? c.params : "none") << " " << c.z << " " << c.targetz;
  }
  mobj_t* alone = Actor(40 * U, ActionState(A_MatchTargetZ, nullptr, -1), 5);
  EXPECT_EQ(alone->momz, 5);
}

struct followcase_t {
  const char* params;
  fixed_t dx, dy, dz;  // master minus actor
  fixed_t momx, momy, momz;
  fixed_t afterx, aftery, afterz;
};

class FollowMaster : public SteerActions, public ::testing::WithParamInterface<followcase_t> {};

TEST_P(FollowMaster, SteersTowardAndOffTheMaster) {
  const followcase_t& c = GetParam();
  mobj_t* master = Spawn(monster, 40 * U + c.dz, 64 * U + c.dx, 64 * U + c.dy);
  mobj_t* mo = Spawn(monster, 40 * U, 64 * U, 64 * U);
  mo->master = master;
  mo->momx = c.momx;
  mo->momy = c.momy;
  mo->momz = c.momz;
  P_SetMobjState(mo, ActionState(A_FollowMaster, c.params, -1));
  EXPECT_EQ(mo->momx, c.afterx) << c.params;
  EXPECT_EQ(mo->momy, c.aftery) << c.params;
  EXPECT_EQ(mo->momz, c.afterz) << c.params;
}

// distance, xy tolerance, z distance, z tolerance, divisor [, max xy, max z, xy factor, z factor]
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowMaster,
    ::testing::Values(
        // Beyond the tolerance: the factor, or the divided difference when smaller.
        followcase_t{"(8, 4, 0, 4, 10)", 100 * U, -100 * U, 0, 0, 0, 0, U, -U, 0},
        followcase_t{"(8, 4, 0, 4, 100)", 50 * U, 0, 0, 0, 0, 0, U / 2, 0, 0},
        followcase_t{"(8, 60, 0, 4, 10)", 50 * U, 0, 0, 0, 0, 0, 0, 0, 0},
        // At most the maximum, from either side.
        followcase_t{"(8, 4, 0, 4, 10)", 100 * U, -100 * U, 0, 31 * U / 2, -31 * U / 2, 0, 16 * U, -16 * U, 0},
        followcase_t{"(8, 4, 0, 4, 10, 2.0, 2.0, 4.0, 4.0)", 100 * U, 0, 0, 0, 0, 0, 2 * U, 0, 0},
        // Inside the square: pushed away by the divided distance.
        followcase_t{"(32, 60, 0, 4, 2)", 20 * U, 0, 0, 0, 0, 0, -U, 0, 0},
        followcase_t{"(32, 60, 0, 4, 20)", 10 * U, -10 * U, 0, 0, 0, 0, -U / 2, U / 2, 0},
        followcase_t{"(32, 60, 0, 4, 2)", 20 * U, 40 * U, 0, 0, 0, 0, 0, 0, 0},
        // Height: toward beyond the tolerance, off within the z distance.
        followcase_t{"(0, 4, 0, 4, 10)", 0, 0, 30 * U, 0, 0, 0, 0, 0, U},
        followcase_t{"(0, 4, 0, 4, 10, 16, 16, 1.0, 0.25)", 0, 0, -30 * U, 0, 0, 0, 0, 0, -U / 4},
        followcase_t{"(0, 4, 40, 60, 10)", 0, 0, 20 * U, 0, 0, 0, 0, 0, -U},
        // The ceiling limit last: 128 - 40 - 16 leaves 72, half of it 36.
        followcase_t{"(0, 4, 0, 4, 1, 16, 100)", 0, 0, 60 * U, 0, 0, 80 * U, 0, 0, 36 * U}));

TEST_F(SteerActions, FollowMasterNeedsAMasterAndFiveEntries) {
  mobj_t* master = Spawn(monster, 40 * U, 164 * U, 64 * U);
  EXPECT_EQ(Actor(40 * U, ActionState(A_FollowMaster, "(8, 4, 0, 4)", -1), 0, master)->momx, 0);
  mobj_t* orphan = Actor(40 * U, ActionState(A_FollowMaster, "(8, 4, 0, 4, 10)", -1));
  EXPECT_EQ(orphan->momx, 0);
  EXPECT_EQ(Actor(40 * U, ActionState(A_FollowMaster, "(8, 4, 0, 4, 10)", -1), 0, master)->momx, U);
  // A divisor below 1 divides by 1.
  EXPECT_EQ(Actor(40 * U, ActionState(A_FollowMaster, "(8, 4, 0, 4, 0)", -1), 0, master)->momx, U);
}

}  // namespace
