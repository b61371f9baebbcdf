#include <gtest/gtest.h>

#include "Base/m_random.h"
#include "mobj_fixture.h"
#include "world/p_level.h"

namespace {

class MobjMissiles : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    death = NewState(6, 0);
    type = NewType("Rocket", NewState(-1, 0));
    mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY;
    mobjinfo[type].DeathState = death;
    mobjinfo[type].Speed = 20 * U;
  }
  // A missile past its spawn tic, at rest where it was a tic ago.
  mobj_t* Missile(fixed_t z = 40 * U) {
    mobj_t* mo = Spawn(type, z);
    mo->flags &= ~MF_UNUSED2;
    mo->oldx = mo->x;
    mo->oldy = mo->y;
    mo->oldz = mo->z;
    return mo;
  }
  int32_t death = 0;
  int32_t type = 0;
};

TEST_F(MobjMissiles, ExplosionEntersTheDeathState) {
  mobj_t* mo = Missile();
  mo->momx = 5 * U;
  mo->momz = -U;
  M_ResetRandom();
  const uint8_t r = P_Random();
  M_ResetRandom();
  P_ExplodeMissile(mo);
  EXPECT_EQ(mo->state, death);
  EXPECT_EQ(mo->tics, std::max(6 - (r & 3), 1));
  EXPECT_EQ(mo->momx, 0);
  EXPECT_EQ(mo->momz, 0);
  EXPECT_FALSE(mo->flags & MF_MISSILE);
  EXPECT_EQ(mo->z, 40 * U) << "well above the floor it stays";
}

TEST_F(MobjMissiles, ExplosionTicsStayPositive) {
  states[death].tics = 1;
  mobj_t* mo = Missile();
  AdvanceTo(P_Random, 3);
  P_ExplodeMissile(mo);
  EXPECT_EQ(mo->tics, 1);
}

TEST_F(MobjMissiles, ExplosionNearTheFloorLandsOnIt) {
  mobj_t* mo = Missile(5 * U);
  mo->momz = -2 * U;  // 3 units up: below floor + 4
  mo->flags2_ex |= MF2_EX_NOHITFLOOR;
  P_ExplodeMissile(mo);
  EXPECT_EQ(mo->z, 0);
  EXPECT_FALSE(mo->flags2_ex & MF2_EX_NOHITFLOOR);
}

// The explosion draws for its tics and for the wall damage whether or not
// the death state removes the missile at once.
TEST_F(MobjMissiles, ExplosionDrawsEvenWhenTheDeathStateRemovesIt) {
  const int32_t vanish = NewState(0, 0);  // straight into the null state
  line_t* wall = &Lines[0];
  struct Case {
    const char* what;
    bool removes, damages;
    int32_t draws;
  } cases[] = {
      {"stays, no wall damage", false, false, 1},
      {"stays, damages the wall", false, true, 2},
      {"removed, no wall damage", true, false, 1},
      {"removed, damages the wall", true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobjinfo[type].DeathState = c.removes ? vanish : death;
    mobj_t* mo = Missile();
    if (c.damages) mo->flags3_ex |= MF3_EX_CANDAMAGEWALLS;
    CheckTouchedLine = wall;
    M_ResetRandom();
    P_ExplodeMissile(mo);
    EXPECT_EQ(P_MobjRemoved(mo), c.removes);
    EXPECT_EQ(CheckTouchedLine, nullptr);
    EXPECT_EQ(P_RandomIndex(), c.draws);
  }
}

TEST_F(MobjMissiles, IdleMissileExplodes) {
  mobj_t* mo = Missile();
  mo->flags3_ex |= MF3_EX_IDLEEXPLODE;
  mo->idledistance = U;
  mo->oldx = mo->x - U;  // moved exactly the idle distance
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->state, death);
  EXPECT_FALSE(mo->flags3_ex & MF3_EX_IDLEEXPLODE);
}

TEST_F(MobjMissiles, SlowMissileSpeedsUpByAQuarter) {
  mobj_t* mo = Missile();
  mo->flags3_ex |= MF3_EX_IDLEEXPLODE;
  mo->idledistance = U;
  mo->oldx = mo->x - 2 * U;  // above the idle distance, below 20 / 4 units
  mo->momx = 4 * U;
  mo->momy = -5;
  mo->momz = 7;
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->momx, 5 * U);
  EXPECT_EQ(mo->momy, -6) << "toward zero";
  EXPECT_EQ(mo->momz, 8);
  EXPECT_NE(mo->state, death);
}

TEST_F(MobjMissiles, NoChecksOnTheSpawnTic) {
  mobj_t* mo = Spawn(type, -2 * U);
  mo->flags |= MF_NOCLIP;  // below the floor, so it would land and explode
  mo->flags3_ex |= MF3_EX_IDLEEXPLODE;
  P_MobjThinker(&mo->thinker);
  EXPECT_NE(mo->state, death);
  EXPECT_TRUE(mo->flags & MF_MISSILE);
}

TEST_F(MobjMissiles, MissileOutsideItsRoomExplodes) {
  struct Case {
    fixed_t z;
    bool explodes;
  };
  for (const Case c : {Case{-U, true}, Case{-U + 1, false}, Case{129 * U, true}, Case{129 * U - 1, false}}) {
    SCOPED_TRACE(c.z);
    mobj_t* mo = Missile(c.z);
    mo->flags |= MF_NOCLIP;  // only the check at the start of the tic, not a landing
    P_MobjThinker(&mo->thinker);
    EXPECT_EQ(mo->state == death, c.explodes);
  }
}

}  // namespace
