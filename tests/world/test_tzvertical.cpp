// Fights across heights: the vertical look for players through open space
// and the missiles fired straight up or down.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "two_rooms.h"

namespace {

class TVerticalTest : public TActionTest {
 protected:
  // A tall room 0 beside a low room 1 (ceiling 64).
  TMapBuilder Map() override { return TwoRoomsWithNode({0, 1024}, {0, 64}); }

  void SetUp() override {
    TActionTest::SetUp();
    mobjinfo[monster].Flags |= MF_NOGRAVITY | MF_FLOAT;
    seestate = mobjinfo[monster].SeeState;
  }
  // A looker at the spot whose next state runs the action; the target given
  // first, as the action runs on entering the state.
  mobj_t* Looker(int32_t state, fixed_t x, fixed_t y, fixed_t z, mobj_t* target = nullptr) {
    mobj_t* mo = Spawn(monster, z, x, y);
    mo->target = target;
    P_SetMobjState(mo, state);
    return mo;
  }
  int32_t seestate = 0;
};

TEST_F(TVerticalTest, LookFindsPlayersWithinTheWindowAboveTheLooker) {
  const struct {
    const char* params;
    fixed_t shipz;
    fixed_t shipx;
    bool found;
  } cases[] = {
      {"(0, 200, 256)", 300 * U, 128 * U, true},       // feet at the higher edge
      {"(0, 200, 256)", 300 * U + 1, 128 * U, false},  // one raw above it
      {"(200, 0, 256)", 300 * U, 128 * U, true},       // the edges either way round
      {"(0, 200, 256)", 84 * U, 128 * U, true},        // head at the lower edge
      {"(0, 200, 256)", 84 * U - 1, 128 * U, false},
      {"(0, 200, 64)", 150 * U, 128 * U, false},       // 64 units away: out of range
      {"(0, 200, 64)", 150 * U, 127 * U, true},
      {"(0, 200)", 150 * U, 127 * U, true},            // range 128 by default
      {"(0, 200)", 150 * U, 192 * U, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.params << " z " << c.shipz << " x " << c.shipx);
    mobj_t* ship = Ship(0, c.shipx, 64 * U, c.shipz);
    mobj_t* looker = Looker(ActionState(A_VericalLookForPlayers, c.params), 64 * U, 64 * U, 100 * U);
    EXPECT_EQ(looker->target, c.found ? ship : nullptr);
    EXPECT_EQ(looker->state == seestate, c.found);
    P_SetMobjState(looker, S_NULL);
    P_SetMobjState(ship, S_NULL);
  }
}

TEST_F(TVerticalTest, LookJumpsToItsStateAndSleepsWhenInactive) {
  mobj_t* ship = Ship(0, 96 * U, 64 * U, 150 * U);
  const int32_t look = ActionState(A_VericalLookForPlayers, "(0, 200, 256, \"+1\")");
  const int32_t after = NewState(-1, 0);
  mobj_t* looker = Looker(look, 64 * U, 64 * U, 100 * U);
  EXPECT_EQ(looker->target, ship);
  EXPECT_EQ(looker->state, after);

  mobj_t* inactive = Spawn(monster, 100 * U, 64 * U, 96 * U);
  inactive->flags3_ex |= MF3_EX_INACTIVE;
  P_SetMobjState(inactive, ActionState(A_VericalLookForPlayers, "(0, 200, 256)"));
  EXPECT_EQ(inactive->target, nullptr);
}

TEST_F(TVerticalTest, TheSightLineMustStayInOpenSpace) {
  // The line from the ship high in room 0 down to the looker in the low room
  // 1 enters room 1 far above its ceiling; from lower it stays within the
  // margin of 32 units.
  const struct {
    fixed_t shipz;
    bool found;
  } cases[] = {{400 * U, false}, {60 * U, true}, {80 * U, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shipz);
    mobj_t* ship = Ship(0, 160 * U, 128 * U, c.shipz);
    mobj_t* looker = Looker(ActionState(A_VericalLookForPlayers, "(-100, 500, 512)"), 400 * U, 128 * U, 0);
    EXPECT_EQ(looker->target, c.found ? ship : nullptr);
    P_SetMobjState(looker, S_NULL);
    P_SetMobjState(ship, S_NULL);
  }
}

TEST_F(TVerticalTest, VerticalMissilesFlyAtTheTargetInEvenSteps) {
  const int32_t missile = NewType("VMissile");
  mobjinfo[missile].Flags = MF_MISSILE | MF_NOGRAVITY;
  mobjinfo[missile].Speed = 8;
  mobjinfo[missile].Radius = 4 * U;
  mobjinfo[missile].Height = 4 * U;
  const struct {
    actionf_t action;
    const char* params;
    fixed_t targetz;
    fixed_t targetmomx;
    bool fired;
    fixed_t momx, momz;
  } cases[] = {
      {A_VerticalMissileUp, "(VMissile, 0, 0, 0)", 356 * U, 0, true, 131072, 8 * U},
      {A_VerticalMissileUp, "(VMissile, 0, 0, 0)", 100 * U, 0, false, 0, 0},       // level
      {A_VerticalMissileUp, "(VMissile, 0, 0, 16)", 116 * U, 0, false, 0, 0},      // level with the spawn
      {A_VerticalMissileDown, "(VMissile, 0, 0, 0)", 356 * U, 0, false, 0, 0},     // the wrong way
      {A_VerticalMissileUp, "(VMissile, 0, 0, 0, 1)", 356 * U, 0, true, U, 8 * U},  // limited
      {A_VerticalMissileUp, "(VMissile, 0, 0, 0)", 356 * U, U, true, 3 * U, 8 * U},  // leads the target
      {A_VerticalMissileUp, "(VMissile, 32, 0, 0)", 356 * U, 0, true, U, 8 * U},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    mobj_t* target = Spawn(monster, c.targetz, 128 * U, 64 * U);
    target->momx = c.targetmomx;
    const size_t before = OfType(missile).size();
    mobj_t* actor = Looker(ActionState(c.action, c.params), 64 * U, 64 * U, 100 * U, target);
    const std::vector<mobj_t*> fired = OfType(missile);
    ASSERT_EQ(fired.size(), before + (c.fired ? 1 : 0));
    if (c.fired) {
      EXPECT_EQ(fired.back()->momx, c.momx);
      EXPECT_EQ(fired.back()->momy, 0);
      EXPECT_EQ(fired.back()->momz, c.momz);
      EXPECT_EQ(fired.back()->target, actor);
    }
    EXPECT_EQ(mobjinfo[missile].Speed, 8);
    P_SetMobjState(actor, S_NULL);
    P_SetMobjState(target, S_NULL);
  }
  // Downward, with a type speed of 0: 12 units.
  mobjinfo[missile].Speed = 0;
  mobj_t* low = Spawn(monster, 0, 64 * U, 64 * U);
  Looker(ActionState(A_VerticalMissileDown, "(VMissile, 0, 0, 0)"), 64 * U, 64 * U, 240 * U, low);
  EXPECT_EQ(OfType(missile).back()->momz, -12 * U);
}

TEST_F(TVerticalTest, UnknownMissileIsWarnedAbout) {
  mobj_t* target = Spawn(monster, 300 * U, 128 * U, 64 * U);
  Looker(ActionState(A_VerticalMissileUp, "(NoSuchMissile, 0, 0, 0)"), 64 * U, 64 * U, 100 * U, target);
  EXPECT_NE(print.Text().find("P_VerticalMissile(): Unknown missile NoSuchMissile\r\n"), std::string::npos);
}

}  // namespace
