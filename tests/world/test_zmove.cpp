// The vertical step: gravity, ladders, floating, landings and bounces off
// floor and ceiling, in a room with floor 0 and ceiling 128.
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "mobj_fixture.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_playermove.h"
#include "world/p_zmove.h"

namespace {

// Runs P_MoveMobjZ on one object at a time and checks height, momentum and state after the step.
// The fixture gives its type a gravity of one unit per tic and a death state, which is how the
// tests recognise an explosion. Object places a faller with its momentum and extra flags, and
// MakePlayer ties it to players[0] where the view or a cheat matters. Since players[0] is shared,
// the tables unlink and clear it before the next case.
class ZMove : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    death = NewState(5, 0);
    type = NewType("Faller");
    mobjinfo[type].Gravity = U;
    mobjinfo[type].DeathState = death;
  }
  void TearDown() override {
    skyflatnum = -1;
    TMobjTest::TearDown();
  }
  mobj_t* Object(fixed_t z, fixed_t momz, uint32_t flags = 0, uint32_t flags3 = 0) {
    mobj_t* mo = Spawn(type, z);
    mo->momz = momz;
    mo->flags |= flags;
    mo->flags3_ex |= flags3;
    return mo;
  }
  static player_t& MakePlayer(mobj_t* mo) {
    players[0].mo = mo;
    players[0].viewheight = VIEWHEIGHT;
    mo->player = &players[0];
    return players[0];
  }
  int32_t death = 0;
  int32_t type = 0;
};

// The height changes before gravity is added, so the first tic leaves z at 40 and only sets the
// momentum. From rest the pull counts twice, giving -2; the next tic moves by that -2 to 38 and
// adds a single pull, giving -3.
TEST_F(ZMove, FallingFromRestDoublesTheFirstTic) {
  mobj_t* mo = Object(40 * U, 0);
  P_MoveMobjZ(mo);
  EXPECT_EQ(mo->momz, -2 * U);
  EXPECT_EQ(mo->z, 40 * U);
  P_MoveMobjZ(mo);
  EXPECT_EQ(mo->momz, -3 * U);
  EXPECT_EQ(mo->z, 38 * U);
}

TEST_F(ZMove, GravityVariantsTable) {
  struct Case {
    const char* what;
    uint32_t flags, flags_ex, flags2_ex;
    uint8_t cheats;  // with a player when not 0
    fixed_t want;
  };
  // Each object first falls from 100 to 96, then gravity turns -4 into -5. The object flags scale
  // that whole result, to -2.5 or -3.75, while the cheat halves only the pull and gives -4.5.
  const Case cases[] = {
      {"normal", 0, 0, 0, 0, -5 * U},
      {"no gravity", MF_NOGRAVITY, 0, 0, 0, -4 * U},
      {"low gravity halves the result", 0, MF_EX_LOWGRAVITY, 0, 0, -5 * U / 2},
      {"medium gravity three quarters", 0, 0, MF2_EX_MEDIUMGRAVITY, 0, -5 * U * 3 / 4},
      {"low-gravity cheat halves the pull", 0, 0, 0, CF_LOWGRAVITY, -4 * U - U / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* mo = Object(100 * U, -4 * U, c.flags);
    mo->flags_ex |= c.flags_ex;
    mo->flags2_ex |= c.flags2_ex;
    if (c.cheats) MakePlayer(mo).cheats = c.cheats;
    P_MoveMobjZ(mo);
    EXPECT_EQ(mo->z, 96 * U);
    EXPECT_EQ(mo->momz, c.want);
    mo->player = nullptr;
    players[0] = {};
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// On a ladder, momentum is cut to seven eighths and becomes 0 if the result is under 0x1000.
// 0x124A gives 4096.75, cut to 0x1000 and kept; 0x1249 gives 4095.875 and is dropped. Downward
// momentum ends at 0 too.
TEST_F(ZMove, LadderDampsTheClimbAndCountsDown) {
  struct Case {
    fixed_t momz, want;
  };
  for (const Case c : {Case{8 * U, 7 * U}, Case{0x124A, 0x1000}, Case{0x1249, 0}, Case{-U, 0}, Case{7, 0}}) {
    SCOPED_TRACE(c.momz);
    mobj_t* mo = Object(ONFLOORZ, c.momz, MF_NOGRAVITY);
    player_t& player = MakePlayer(mo);
    player.laddercount = 3;
    player.smoothcount = 1;
    P_MoveMobjZ(mo);
    EXPECT_EQ(mo->momz, c.want);
    EXPECT_EQ(player.laddercount, 2);
    EXPECT_EQ(player.smoothcount, 0);
    mo->player = nullptr;
    players[0] = {};
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(ZMove, LandingTable) {
  struct Case {
    const char* what;
    bool player;
    uint32_t flags, flags3;
    fixed_t z, momz;
    fixed_t wantmomz;
    fixed_t wantdelta;  // a player's view-height delta
    bool explodes;
  };
  // The view dips only when the fall is faster than eight times gravity, so -8 leaves it alone
  // while -10 gives an eighth of the momentum, -1.25 units. The half-speed bouncer uses raw
  // fixed-point values to show the rounding: 7 halved is 3.
  const Case cases[] = {
      {"object lands", false, 0, 0, 5 * U, -10 * U, 0, 0, false},
      {"fast player squats", true, 0, 0, 5 * U, -10 * U, 0, -10 * U >> 3, false},
      {"player at 8 x gravity does not", true, 0, 0, 5 * U, -8 * U, 0, 0, false},
      {"missile explodes", false, MF_MISSILE | MF_NOGRAVITY, 0, 5 * U, -10 * U, 0, 0, true},
      {"missile without clipping does not", false, MF_MISSILE | MF_NOCLIP, 0, 5 * U, -10 * U, 0, 0, false},
      {"bouncing missile reverses", false, MF_MISSILE, MF3_EX_FLOORBOUNCE, 5 * U, -10 * U, 10 * U, 0, false},
      {"bouncer reverses by half", false, 0, MF3_EX_FLOORBOUNCE, 5, -7, 3, 0, false},
      {"skull flier turns up", false, MF_SKULLFLY, 0, 5 * U, -10 * U, 10 * U, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* mo = Object(c.z, c.momz, c.flags, c.flags3);
    // An odd starting value shows that a floor bouncer's reaction time is halved and rounded down,
    // 9 to 4, while other landings leave it as it was.
    mo->reactiontime = 9;
    if (c.player) MakePlayer(mo);
    P_MoveMobjZ(mo);
    EXPECT_EQ(mo->z, 0);
    // No pull is added in the tic of the landing: the bouncing missile has gravity and still
    // leaves with exactly 10 units.
    EXPECT_EQ(mo->momz, c.wantmomz);
    EXPECT_EQ(mo->state == death, c.explodes);
    EXPECT_EQ(mo->reactiontime, (c.flags3 & MF3_EX_FLOORBOUNCE) ? 4 : 9);
    if (c.player) {
      EXPECT_EQ(players[0].deltaviewheight, c.wantdelta);
    }
    mo->player = nullptr;
    players[0] = {};
    if (!P_MobjRemoved(mo)) A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// The last permitted bounce still takes place, at half speed, and the flag is cleared in the same
// step, so the next contact is a plain landing.
TEST_F(ZMove, BouncesCountAndTheLastOneLands) {
  mobj_t* mo = Object(2 * U, -4 * U, 0, MF3_EX_FLOORBOUNCE | MF3_EX_LIMITBOUNCECONTROL);
  mo->bouncecount = 1;
  P_MoveMobjZ(mo);
  EXPECT_EQ(mo->momz, 2 * U);
  EXPECT_EQ(mo->bouncecount, 0);
  EXPECT_FALSE(mo->flags3_ex & MF3_EX_FLOORBOUNCE) << "no bounces left";

  // The floor bounce flag does not save a missile here: with the floor flat as sky it enters its
  // death state instead of turning back.
  skyflatnum = 0;  // FLOOR
  mobj_t* shot = Object(2 * U, -4 * U, MF_MISSILE, MF3_EX_FLOORBOUNCE);
  P_MoveMobjZ(shot);
  EXPECT_EQ(shot->state, death) << "a bouncing missile over a sky floor explodes";
}

TEST_F(ZMove, CeilingTable) {
  struct Case {
    const char* what;
    uint32_t flags, flags3;
    fixed_t momz, wantmomz;
    bool explodes;
  };
  // The objects start with their top already at 128, so the height cannot change. All have no
  // gravity, which keeps the pull out of the expected momentum. Unlike on the floor, a skull flier
  // is stopped here and not turned round.
  const Case cases[] = {
      {"stops under it", MF_NOGRAVITY, 0, 10 * U, 0, false},
      {"bouncer turns by half", MF_NOGRAVITY, MF3_EX_CEILINGBOUNCE, 9, -4, false},
      {"bouncing missile turns fully", MF_MISSILE | MF_NOGRAVITY, MF3_EX_CEILINGBOUNCE, 10 * U, -10 * U, false},
      {"missile explodes", MF_MISSILE | MF_NOGRAVITY, 0, 10 * U, 0, true},
      {"skull flier stops too", MF_NOGRAVITY | MF_SKULLFLY, 0, 10 * U, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* mo = Object(112 * U, c.momz, c.flags, c.flags3);
    P_MoveMobjZ(mo);
    EXPECT_EQ(mo->z, 112 * U) << "its top at the ceiling";
    EXPECT_EQ(mo->momz, c.wantmomz);
    EXPECT_EQ(mo->state == death, c.explodes);
    if (!P_MobjRemoved(mo)) A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// The floater moves 4 units per tic when the distance is less than three times the height
// difference. With 8 up the limit is 24, so a target 16 away makes it climb and one 30 away does
// not.
TEST_F(ZMove, FloaterClimbsTowardASteepTarget) {
  struct Case {
    fixed_t targetz, targetx;
    fixed_t wantz;
  };
  // The floater at (64, 64), z 40, 16 high: the target's middle is its z + 8.
  const Case cases[] = {
      {100 * U, 64 * U, 44 * U},  // straight above
      {0, 64 * U, 36 * U},        // straight below
      {40 * U, 80 * U, 44 * U},   // 8 up, 16 away: steeper than one in three
      {40 * U, 94 * U, 40 * U},   // 8 up, 30 away: too shallow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetz);
    mobj_t target{};
    target.x = c.targetx;
    target.y = 64 * U;
    target.z = c.targetz;
    mobj_t* mo = Object(40 * U, 0, MF_FLOAT | MF_NOGRAVITY);
    mo->target = &target;
    P_MoveMobjZ(mo);
    EXPECT_EQ(mo->z, c.wantz);
    // The target is a local of this loop pass, so the pointer to it is dropped before the object
    // is removed.
    mo->target = nullptr;
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

// The view height gives up the 8 units that z gains, so the eye stays where it was in the room. It
// then recovers by an eighth of the loss, one unit per tic to begin with.
TEST_F(ZMove, SunkPlayerLowersItsView) {
  mobj_t* mo = Object(ONFLOORZ, 0);
  player_t& player = MakePlayer(mo);
  mo->floorz = 8 * U;  // the floor rose under it
  P_MoveMobjZ(mo);
  EXPECT_EQ(player.viewheight, VIEWHEIGHT - 8 * U);
  EXPECT_EQ(player.deltaviewheight, U);
  EXPECT_EQ(mo->z, 8 * U);
}

TEST_F(ZMove, LandingCorpseEntersItsCrashState) {
  const int32_t crash = NewState(-1, 0);
  struct Case {
    uint32_t flags;
    int32_t crashstate;
    bool crashes;
  };
  // Both conditions are needed: the corpse flag and a crash state other than 0. Otherwise the
  // object lands and keeps out of the crash state.
  for (const Case c : {Case{MF_CORPSE, crash, true}, Case{MF_CORPSE, 0, false}, Case{0, crash, false}}) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.crashstate);
    mobjinfo[type].CrashState = c.crashstate;
    mobj_t* mo = Object(3 * U, -4 * U, c.flags);
    P_MoveMobjZ(mo);
    EXPECT_EQ(mo->z, 0);
    EXPECT_EQ(mo->state == crash, c.crashes);
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

}  // namespace
