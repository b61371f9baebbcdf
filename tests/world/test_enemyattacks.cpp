// The inherited monster attacks: blows, hitscans, missiles and their spreads,
// the lost soul's charge, the arch-vile's fire, refires, cries and the
// explosion.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/tables.h"
#include "enemy_fixture.h"

namespace {

// One thirty-second of the full circle, 2^27 of the 2^32 steps of an angle, or 11.25 degrees.
// Angles are unsigned, so 0 - FATSPREAD wraps to the same turn clockwise.
constexpr angle_t FATSPREAD = 134217728;

class Attacks : public TEnemyTest {
 protected:
  TMapBuilder Map() override { return Square(1024); }
  // The attacker at (300, 300) facing north with the target the distance
  // east; the target does not die of the blows.
  mobj_t* Facing(fixed_t distance) {
    // Due east is angle 0, so an attacker still at ANG90 after its action has not turned. Each
    // call spawns a fresh pair and points target at the new one.
    target = Spawn(monster, ONFLOORZ, 300 * U + distance, 300 * U);
    target->health = 100000;
    mobj_t* mo = Spawn(monster, ONFLOORZ, 300 * U, 300 * U);
    mo->angle = ANG90;
    mo->target = target;
    return mo;
  }
  mobj_t* target = nullptr;
};

TEST_F(Attacks, BlowsInReachMissilesBeyond) {
  const struct {
    actionf_t action;
    uint8_t draw;
    int32_t damage;
    int32_t sound;  // 0: none
    bool faces;
    int32_t missile;  // the type fired out of reach, -1 none
  } cases[] = {
      {A_TroopAttack, 91, (91 % 8 + 1) * 3, 55, true, MT_TROOPSHOT},
      {A_HeadAttack, 91, (91 % 6 + 1) * 10, 0, true, MT_HEADSHOT},
      {A_BruisAttack, 91, (91 % 8 + 1) * 10, 55, false, MT_BRUISERSHOT},
      {A_SkelFist, 91, (91 % 10 + 1) * 6, 53, true, -1},
      {A_SargAttack, 91, (91 % 10 + 1) * 4, 0, true, -1},
  };
  for (const auto& c : cases) {
    if (c.missile >= 0) AuthorMissile(c.missile);
    TDamageLog log;
    mobj_t* mo = Facing(50 * U);
    heard.clear();
    // The damage is worked out from this draw: 91 % 8 is 3, so A_TroopAttack deals (3 + 1) * 3 =
    // 12 and A_BruisAttack 4 * 10 = 40.
    AdvanceTo(P_Random, c.draw);
    c.action(mo, nullptr, nullptr);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].damage, c.damage);
    EXPECT_EQ(log.hits[0].inflictor, mo);
    EXPECT_EQ(log.hits[0].source, mo);
    EXPECT_EQ(heard.empty() ? 0 : heard[0].sound, c.sound);
    EXPECT_EQ(mo->angle == 0, c.faces);

    // The same log goes on for the far pair, so a count still at one shows that no second blow
    // fell.
    mobj_t* far = Facing(600 * U);
    const size_t before = c.missile >= 0 ? OfType(c.missile).size() : 0;
    c.action(far, nullptr, nullptr);
    EXPECT_EQ(log.hits.size(), 1u);  // no blow from afar
    if (c.missile >= 0) EXPECT_EQ(OfType(c.missile).size(), before + 1);
  }
}

TEST_F(Attacks, HitscansFireTheirBullets) {
  const struct {
    actionf_t action;
    int32_t shots;
    int32_t sound;
  } cases[] = {{A_PosAttack, 1, 1}, {A_SPosAttack, 3, 2}, {A_CPosAttack, 1, 2}};
  for (const auto& c : cases) {
    TDamageLog log;
    mobj_t* mo = Facing(100 * U);
    target->radius = 200 * U;  // too wide to miss
    heard.clear();
    c.action(mo, nullptr, nullptr);
    EXPECT_EQ(static_cast<int32_t>(log.hits.size()), c.shots);
    for (const auto& hit : log.hits) {
      // A bullet deals three times a whole number from 1 to 5, so 3, 6, 9, 12 or 15.
      EXPECT_EQ(hit.damage % 3, 0);
      EXPECT_GE(hit.damage, 3);
      EXPECT_LE(hit.damage, 15);
    }
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].sound, c.sound);
  }
}

TEST_F(Attacks, TheMancubusSpreads) {
  AuthorMissile(MT_FATSHOT);
  // The attacker's own angle after the attack, then those of its two missiles. With A_FatAttack2
  // the attacker ends 11.25 degrees clockwise of the target and the second missile 22.5.
  const struct {
    actionf_t action;
    angle_t actor, first, second;
  } cases[] = {
      {A_FatAttack1, FATSPREAD, 0, FATSPREAD},
      {A_FatAttack2, 0 - FATSPREAD, 0, 0 - 2 * FATSPREAD},
      {A_FatAttack3, 0, 0 - FATSPREAD / 2, FATSPREAD / 2},
  };
  for (const auto& c : cases) {
    for (mobj_t* shot : OfType(MT_FATSHOT)) A_RemoveSelf(shot, nullptr, nullptr);
    mobj_t* mo = Facing(400 * U);
    c.action(mo, nullptr, nullptr);
    EXPECT_EQ(mo->angle, c.actor);
    const auto shots = OfType(MT_FATSHOT);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]->angle, c.first);
    EXPECT_EQ(shots[1]->angle, c.second);
    // A turned missile needs its momentum worked out again, not only its angle. At FATSPREAD the x
    // part is 20 units times the cosine of 11.25 degrees, about 19.6.
    EXPECT_EQ(shots[1]->momx, FixedMulFloor(20 * U, FineCosineTable[c.second >> ANGLETOFINESHIFT]));
  }
}

TEST_F(Attacks, TheLostSoulCharges) {
  mobj_t* mo = Facing(200 * U);
  target->z = 40 * U;
  A_SkullAttack(mo, nullptr, nullptr);
  EXPECT_TRUE(mo->flags & MF_SKULLFLY);
  EXPECT_NEAR(mo->momx, 20 * U, U / 64);
  EXPECT_LT(std::abs(mo->momy), U / 64);
  // 200 units at 20 a tic take 10 tics, in which the charge must climb to the target's middle: 40
  // for its z and 8 for half its height, so 4.8 units a tic.
  EXPECT_EQ(mo->momz, (40 * U + 8 * U) / 10);
  // 10 units at 20 a tic round down to 0 tics. The divisor is held at 1, so the whole climb of 8
  // falls in one tic.
  mobj_t* close = Facing(10 * U);
  A_SkullAttack(close, nullptr, nullptr);
  EXPECT_EQ(close->momz, 8 * U);  // at least one step
}

TEST_F(Attacks, TheArchvileBurnsAndLifts) {
  const int32_t firetype = MT_FIRE;
  mobjinfo[firetype].SpawnState = NewState(-1, 0);
  TDamageLog log;
  mobj_t* mo = Facing(300 * U);
  A_VileTarget(mo, nullptr, nullptr);
  ASSERT_NE(mo->tracer, nullptr);
  // The attacker's tracer is the fire, the fire's target is its maker and the fire's tracer is the
  // victim. A_VileAttack moves the fire it finds there, so A_VileTarget has to come first.
  EXPECT_EQ(mo->tracer->target, mo);
  EXPECT_EQ(mo->tracer->tracer, target);
  A_VileAttack(mo, nullptr, nullptr);
  ASSERT_FALSE(log.hits.empty());
  EXPECT_EQ(log.hits[0].target, target);
  EXPECT_EQ(log.hits[0].damage, 20);
  // The lift is 1000 units divided by the mass, here 100, which gives 10 units a tic.
  EXPECT_EQ(target->momz, 1000 * U / 100);
  EXPECT_NEAR(mo->tracer->x, target->x - 24 * U, U / 64);  // between the two
}

TEST_F(Attacks, AMasslessTargetIsLiftedAsTheLightest) {
  mobj_t* mo = Facing(300 * U);
  // A mass of 0 cannot be divided by, so it counts as 1. A_VileTarget is not called here: the lift
  // does not depend on a fire.
  mobjinfo[monster].Mass = 0;
  A_VileAttack(mo, nullptr, nullptr);
  EXPECT_EQ(target->momz, 1000 * U);
}

TEST_F(Attacks, RefireKeepsOnWhileTheTargetLivesAndIsSeen) {
  const int32_t see = mobjinfo[monster].SeeState;
  mobj_t* mo = Facing(300 * U);
  const int32_t firing = NewState(-1, 0);
  P_SetMobjState(mo, firing);
  AdvanceTo(P_Random, 39);  // below the default chance of 40
  // With a dead target the firing can go on only if the low draw decides before the target is
  // looked at.
  target->health = 0;
  A_CPosRefire(mo, nullptr, nullptr);
  EXPECT_EQ(mo->state, firing);
  AdvanceTo(P_Random, 41);
  target->health = 10;
  A_CPosRefire(mo, nullptr, nullptr);
  EXPECT_EQ(mo->state, firing);
  AdvanceTo(P_Random, 41);
  target->health = 0;
  A_CPosRefire(mo, nullptr, nullptr);
  EXPECT_EQ(mo->state, see);
  EXPECT_EQ(mo->target, nullptr);  // the dead are dropped
}

TEST_F(Attacks, ScreamsOfAFamilyAtTheirVolume) {
  const struct {
    int32_t sound;
    uint32_t flagsex, flags2ex;
    // The sound heard must lie from lowest up to lowest + count - 1: a death sound of 60 may come
    // out as 59, 60 or 61, while 20 stays as it is.
    int32_t lowest, count;
    bool everywhere;
  } cases[] = {
      {60, 0, 0, 59, 3, false},
      {63, 0, 0, 62, 2, false},
      {20, MF_EX_BOSS, 0, 20, 1, true},
      {20, 0, MF2_EX_FULLVOLDEATH, 20, 1, true},
  };
  for (const auto& c : cases) {
    mobjinfo[monster].DeathSound = c.sound;
    mobj_t* mo = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
    mo->flags_ex |= c.flagsex;
    mo->flags2_ex |= c.flags2ex;
    heard.clear();
    A_Scream(mo, nullptr, nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_GE(heard[0].sound, c.lowest);
    EXPECT_LT(heard[0].sound, c.lowest + c.count);
    EXPECT_EQ(heard[0].origin == nullptr, c.everywhere);
    mo->flags3_ex |= MF3_EX_NOSOUND;
    heard.clear();
    A_Scream(mo, nullptr, nullptr);
    EXPECT_TRUE(heard.empty());
  }
}

TEST_F(Attacks, ScreamAndUnblockCriesAndNoLongerBlocks) {
  mobjinfo[monster].DeathSound = 20;
  mobj_t* mo = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
  mo->flags |= MF_SOLID;
  heard.clear();
  A_ScreamAndUnblock(mo, nullptr, nullptr);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].sound, 20);
  EXPECT_EQ(heard[0].origin, mo);
  EXPECT_FALSE(mo->flags & MF_SOLID);
  EXPECT_TRUE(mo->flags & MF_SHOOTABLE) << "only the solid flag goes";
}

TEST_F(Attacks, TheExplosionReachesByItsRadius) {
  const struct {
    // The second number is the radius. The first is 10 in both rows, so the radius alone decides:
    // 50 falls short of 100 units, 200 covers 150.
    const char* params;  // nil: the default
    fixed_t distance;
    bool hit;
  } cases[] = {{nullptr, 100 * U, true}, {nullptr, 150 * U, false}, {"10, 50", 100 * U, false},
               {"10, 200", 150 * U, true}};
  for (const auto& c : cases) {
    TDamageLog log;
    const int32_t boom = ActionState(A_Explode, c.params, -1);
    mobj_t* victim = Spawn(monster, ONFLOORZ, 200 * U + c.distance, 200 * U);
    mobj_t* barrel = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
    // The barrel stands at the centre of its own blast and must not be hurt by it.
    barrel->flags &= ~MF_SHOOTABLE;
    P_SetMobjState(barrel, boom);
    bool victimhit = false;
    for (const auto& hit : log.hits) victimhit |= hit.target == victim;
    EXPECT_EQ(victimhit, c.hit) << (c.params ? c.params : "default") << " at " << c.distance / U;
    // Both leave the map, or they would stand in the blast of the next case.
    A_RemoveSelf(victim, nullptr, nullptr);
    A_RemoveSelf(barrel, nullptr, nullptr);
  }
}

}  // namespace
