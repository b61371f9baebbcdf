// Waking and chasing: Look, the chase step with its attacks and strafes, and
// the friend that follows its player.
#include <gtest/gtest.h>

#include <cstdlib>

#include "enemy_fixture.h"
#include "world/p_ticker.h"

namespace {

// See, melee and missile each have a state number of their own, so a test can tell from mo->state
// what the monster decided.
class Chasing : public TEnemyTest {
 protected:
  TMapBuilder Map() override { return Square(1024); }
  void SetUp() override {
    TEnemyTest::SetUp();
    // The numbers are kept here because some tests zero the mobjinfo entries to rule out an
    // attack.
    see = mobjinfo[monster].SeeState;
    melee = mobjinfo[monster].MeleeState;
    missile = NewState(-1, 0);
    mobjinfo[monster].MissileState = missile;
  }
  // A standing monster that has the ship of player 0 in its sector's ear.
  mobj_t* Standing(fixed_t x, fixed_t y) {
    mobj_t* mo = Spawn(monster, ONFLOORZ, x, y);
    // A monster with reactiontime left holds its fire, so zero lets it act on the first call.
    mo->reactiontime = 0;
    return mo;
  }
  int32_t see = 0;
  int32_t melee = 0;
  int32_t missile = 0;
};

// The monster faces east with the ship to its southwest, so sight cannot wake it. The first look
// has no sound to go on, the second is held back by MF3_EX_INACTIVE, and the third wakes it.
TEST_F(Chasing, LookWakesOnTheSoundTarget) {
  mobj_t* ship = LivingShip(0, 100 * U, 100 * U);
  mobj_t* mo = Standing(800 * U, 800 * U);
  mo->angle = 0;  // looking away
  A_Look(mo, nullptr, nullptr);
  EXPECT_NE(mo->state, see);
  P_NoiseAlert(ship, ship);
  mo->flags3_ex |= MF3_EX_INACTIVE;
  A_Look(mo, nullptr, nullptr);
  EXPECT_NE(mo->state, see);
  mo->flags3_ex &= ~MF3_EX_INACTIVE;
  // Any value but zero will do: waking must reset it.
  mo->threshold = 7;
  A_Look(mo, nullptr, nullptr);
  EXPECT_EQ(mo->state, see);
  EXPECT_EQ(mo->target, ship);
  EXPECT_EQ(mo->threshold, 0);
}

TEST_F(Chasing, LookPlaysAFamilyMemberAtItsVolume) {
  LivingShip(0, 100 * U, 100 * U);
  const struct {
    int32_t sound;
    int32_t type;
    int32_t lowest, count;
    // True when the sound has no origin and so is heard at full volume all over the level.
    bool everywhere;
  } cases[] = {
      {37, monster, 36, 3, false}, {40, monster, 39, 2, false}, {12, monster, 12, 1, false},
      {12, MT_CYBORG, 12, 1, true}, {12, MT_SPIDER, 12, 1, true},
  };
  // A sound from a family is swapped for a random member: 37 may play as 36, 37 or 38, and 40 as
  // 39 or 40, while 12 stands alone.
  for (const auto& c : cases) {
    Author(c.type);
    mobjinfo[c.type].SeeSound = c.sound;
    mobj_t* mo = Standing(400 * U, 100 * U);
    mo->type = c.type;
    mo->angle = ANG180;  // facing the ship
    // The search for a player begins at slot 0, where the ship is.
    mo->lastlook = 0;
    heard.clear();
    A_Look(mo, nullptr, nullptr);
    ASSERT_EQ(heard.size(), 1u) << c.sound;
    EXPECT_GE(heard[0].sound, c.lowest);
    EXPECT_LT(heard[0].sound, c.lowest + c.count);
    EXPECT_EQ(heard[0].origin == nullptr, c.everywhere) << c.sound << " " << c.type;
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(Chasing, WithoutATargetBackToTheSpawnState) {
  mobj_t* mo = Standing(400 * U, 400 * U);
  // The monster is put in its see state first, so that falling back to the spawn state shows as a
  // change.
  P_SetMobjState(mo, see);
  P_DoChase(mo, false);
  EXPECT_EQ(mo->state, mobjinfo[monster].SpawnState);
}

TEST_F(Chasing, AfterAnAttackANewDirectionUnlessFast) {
  // Nightmare or fastmonsters alone is enough to skip the new direction. DI_NODIR marks a movedir
  // that was left untouched.
  const struct {
    int32_t skill;
    bool fast;
    bool newdir;
  } cases[] = {{sk_medium, false, true}, {sk_nightmare, false, false}, {sk_medium, true, false}};
  for (const auto& c : cases) {
    gameskill = c.skill;
    fastmonsters = c.fast;
    mobj_t* mo = Standing(400 * U, 400 * U);
    mo->target = LivingShip(0, 800 * U, 800 * U);
    mo->flags |= MF_JUSTATTACKED;
    mo->movedir = DI_NODIR;
    P_DoChase(mo, false);
    EXPECT_FALSE(mo->flags & MF_JUSTATTACKED);
    EXPECT_EQ(mo->movedir != DI_NODIR, c.newdir) << c.skill << " " << c.fast;
  }
  gameskill = sk_medium;
  fastmonsters = false;
}

TEST_F(Chasing, MeleeInReachMissileWhenTheCountIsOut) {
  mobj_t* ship = LivingShip(0, 400 * U, 400 * U);
  // At 60 units the ship is in melee reach; the second monster stands 400 units off, where only
  // the missile is left.
  mobj_t* near = Standing(400 * U + 60 * U, 400 * U);
  near->target = ship;
  P_DoChase(near, false);
  EXPECT_EQ(near->state, melee);

  mobj_t* far = Standing(800 * U, 400 * U);
  far->target = ship;
  far->flags |= MF_JUSTHIT;  // fires whatever the draw
  // The movecount of 3 has to hold the shot back by itself, since MF_JUSTHIT already settles the
  // range check.
  far->movecount = 3;
  P_DoChase(far, false);
  EXPECT_NE(far->state, missile);  // still walking
  far->movecount = 0;
  far->flags |= MF_JUSTHIT;
  P_DoChase(far, false);
  EXPECT_EQ(far->state, missile);
  EXPECT_TRUE(far->flags & MF_JUSTATTACKED);
}

TEST_F(Chasing, AFriendNeverFiresAtAPlayer) {
  mobj_t* ship = LivingShip(0, 400 * U, 400 * U);
  mobj_t* mo = Standing(800 * U, 400 * U);
  mo->flags2_ex |= MF2_EX_FRIEND;
  mobjinfo[monster].MeleeState = 0;
  // Everything favours a shot: the count is out, MF_JUSTHIT is set and melee is ruled out. The
  // loop sets this up again each round because a chase step changes these fields, and 20 rounds
  // cover different draws.
  for (int32_t i = 0; i < 20; i++) {
    mo->target = ship;
    mo->movecount = 0;
    mo->flags |= MF_JUSTHIT;
    mo->flags &= ~MF_JUSTATTACKED;
    P_DoChase(mo, false);
    EXPECT_NE(mo->state, missile);
  }
}

TEST_F(Chasing, FastChaseStrafesNearTheTarget) {
  mobj_t* ship = LivingShip(0, 400 * U, 400 * U);
  mobj_t* mo = Standing(700 * U, 400 * U);
  mo->target = ship;
  mo->movecount = 5;
  // Without attack states the step cannot end in an attack before it gets to the strafe.
  mobjinfo[monster].MissileState = 0;
  mobjinfo[monster].MeleeState = 0;
  AdvanceTo(P_Random, 8);  // below 100: a strafe
  P_DoChase(mo, true);
  // The strafe lasts 3 tics, and the next fast chase counts one off instead of choosing again.
  ASSERT_EQ(mo->fastchasetics, 3);
  // Across the line to the target (east-west), at twice the speed.
  EXPECT_LT(std::abs(mo->momx), U / 8);
  EXPECT_NEAR(std::abs(mo->momy), 16 * U, U / 8);
  P_DoChase(mo, true);
  EXPECT_EQ(mo->fastchasetics, 2);
}

// The room is 3000 units wide, so that a friend can stand 2400 units from its player in one test
// and 1500 in the other.
class Follower : public Chasing {
 protected:
  TMapBuilder Map() override { return Square(3000); }
  mobj_t* Friend(fixed_t x, fixed_t y, fixed_t z) {
    mapthing_t thing{};
    thing.type = 888;
    thing.options = 7;
    mobj_t* mo = Spawn(monster, z, x, y, &thing);
    mo->flags2_ex |= MF2_EX_FRIEND;
    mo->reactiontime = 0;
    return mo;
  }
};

TEST_F(Follower, FarFromItsPlayerItHeadsForIt) {
  mobjinfo[monster].MeleeState = 0;
  mobj_t* ship = LivingShip(0, 200 * U, 200 * U);
  // The ship hovers above the friend, so heading for it also needs upward momentum.
  ship->z = 60 * U;
  mobj_t* mo = Friend(2600 * U, 200 * U, ONFLOORZ);
  mo->target = ship;
  leveltime = 5;
  mo->trailfollowtime = 10;  // still on its trail point: the follower rule waits
  // Equal to leveltime, so the search is due on this very tic.
  mo->trailsearchtime = 5;
  AdvanceTo(P_Random, 101);  // no search for targets
  P_DoChase(mo, false);
  EXPECT_LT(mo->momx, -7 * U);  // west, at about its speed
  EXPECT_GE(mo->momz, 8192);    // up toward the ship
  EXPECT_EQ(mo->trailsearchtime, 6);  // closer: again next tic
  // leveltime is global and goes back to zero for the tests that follow.
  leveltime = 0;
}

// At 1500 units the friend is neither far enough to be sent straight to its player nor near enough
// to be left alone, so it steps sideways: with the ship due west, the momentum is along y.
TEST_F(Follower, BetweenTheRangesItCircles) {
  mobjinfo[monster].MeleeState = 0;
  mobj_t* ship = LivingShip(0, 200 * U, 1500 * U);
  mobj_t* mo = Friend(1700 * U, 1500 * U, ONFLOORZ);
  mo->target = ship;
  mo->momz = 16 * U;
  leveltime = 5;
  mo->trailfollowtime = 10;
  AdvanceTo(P_Random, 101);  // no search, then 170: no head-for
  P_DoChase(mo, false);
  EXPECT_NEAR(std::abs(mo->momy), U, U / 64);  // a side step of an eighth of its speed
  EXPECT_LT(std::abs(mo->momx), U / 64);
  EXPECT_EQ(mo->momz, 15 * U);
  leveltime = 0;
}

}  // namespace
