// Damage: skill scaling, thrust, armour, pain and retaliation.
#include <gtest/gtest.h>

#include "Base/m_argv.h"
#include "Base/tables.h"
#include "player_fixture.h"
#include "support/test_support.h"
#include "world/p_interaction.h"
#include "world/p_level.h"

namespace {

class Damage : public TPlayerTest {
 protected:
  void TearDown() override {
    // The switch is global and some tests turn it on, so it is put back here for the tests that
    // follow.
    devparm = false;
    TPlayerTest::TearDown();
  }
  // A monster of 1000 health and mass 100 standing at x.
  mobj_t* Monster(fixed_t x = 128 * U, fixed_t z = 0) {
    // The thrust test changes a target's mass before it calls this again for the inflictor, so
    // each call must have its own type. With a shared one the second call would put the mass back
    // to 100.
    const int32_t type = NewType("Monster");
    mobjinfo[type].SpawnHealth = 1000;
    mobjinfo[type].Mass = 100;
    mobjinfo[type].Flags = MF_SHOOTABLE | MF_SOLID;
    return Spawn(type, z, x, 64 * U);
  }
  // The player's loss from the damage with the skill's draw r.
  int32_t PlayerLoss(int32_t skill, uint8_t r, int32_t damage) {
    gameskill = skill;
    // The player and its object each keep a health value. Both are refilled before the hit, so
    // that the result is the loss from this one hit, and a player killed by an earlier case starts
    // the next with 100.
    player->health = mo->health = 100;
    // Must come directly before the hit: the skill scaling takes the next draw, which is then r.
    AdvanceTo(P_Random, r);
    P_DamageMobj(mo, nullptr, nullptr, damage);
    return 100 - player->health;
  }
};

TEST_F(Damage, APlayersDamageScalesBySkillThenByTheDraw) {
  // On baby the draw moves the loss of 100 points between 6 and 19. With the draw 128, nightmare
  // passes two thirds, so 100 becomes 66. The last row shows the lower limit: 1 point on baby
  // would scale to a fraction, yet it still costs 1.
  struct Case {
    int32_t skill;
    uint8_t r;
    int32_t damage, loss;
  } cases[] = {{sk_baby, 0, 100, 6},       {sk_baby, 128, 100, 13}, {sk_baby, 255, 100, 19},
               {sk_medium, 128, 100, 40},  {sk_nightmare, 128, 100, 66}, {sk_baby, 128, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(PlayerLoss(c.skill, c.r, c.damage), c.loss) << c.skill << " " << int(c.r) << " " << c.damage;
  EXPECT_EQ(mo->health, player->health) << "the ship's object loses the same";
}

TEST_F(Damage, FireResistanceHalvesWhatAnInflictorDeals) {
  mobj_t* target = Monster();
  target->flags_ex |= MF_EX_FIRERESIST;
  // The target serves as its own inflictor, since the halving depends on there being one. 7 / 2
  // truncates to 3.
  P_DamageMobj(target, target, nullptr, 7);
  EXPECT_EQ(target->health, 1000 - 3);
  P_DamageMobj(target, nullptr, nullptr, 7);
  EXPECT_EQ(target->health, 1000 - 3 - 7) << "no inflictor, no halving";
}

// Damage from data may be any integer: health stops at the 32-bit edges, so
// a huge heal never wraps round to a kill.
TEST_F(Damage, AnyDamageSaturatesTheHealthAtThirtyTwoBits) {
  mobj_t* target = Monster();
  P_DamageMobj(target, nullptr, nullptr, -5);
  EXPECT_EQ(target->health, 1005);
  // 1005 plus 2147483648 does not fit in 32 bits, so the health stops at INT32_MAX. A wrapped sum
  // would be negative and would count as a kill.
  P_DamageMobj(target, nullptr, nullptr, INT32_MIN);
  EXPECT_EQ(target->health, INT32_MAX);
  EXPECT_FALSE(target->flags & MF_CORPSE) << "not killed";
  // INT32_MAX - INT32_MAX is exactly 0, and zero health already means death.
  P_DamageMobj(target, nullptr, nullptr, INT32_MAX);
  EXPECT_EQ(target->health, 0);
  EXPECT_TRUE(target->flags & MF_CORPSE);
  // Both counters start near an edge, where a plain subtraction or addition would overflow. After
  // the hit the health is raised to 0 and the damage count is held at its usual limit of 100.
  player->health = INT32_MIN + 1;
  player->damagecount = INT32_MAX;
  mo->health = 100;
  P_DamageMobj(mo, nullptr, nullptr, INT32_MAX);
  EXPECT_EQ(player->health, 0) << "a player's own counters too";
  EXPECT_EQ(player->damagecount, 100);
}

TEST_F(Damage, ArmourAbsorbsItsShareUpToItsPoints) {
  // All rows take 30 points after scaling. Type 1 absorbs a third, 10, and type 2 a half, 15, and
  // the armour loses the same number of points. With 5 points left type 2 can absorb just 5, so 25
  // get through and the used-up armour's type becomes 0. Without a type the 50 points do nothing
  // and stay.
  struct Case {
    int32_t armortype, points;
    int32_t loss, pointsleft, typeleft;
  } cases[] = {{1, 100, 20, 90, 1}, {2, 100, 15, 85, 2}, {2, 5, 25, 0, 0}, {0, 50, 30, 50, 0}};
  for (const Case& c : cases) {
    player->armortype = c.armortype;
    player->armorpoints = c.points;
    // 45 on nightmare with the draw 128 is 30.
    EXPECT_EQ(PlayerLoss(sk_nightmare, 128, 45), c.loss) << c.armortype << " " << c.points;
    EXPECT_EQ(player->armorpoints, c.pointsleft);
    EXPECT_EQ(player->armortype, c.typeleft);
  }
}

TEST_F(Damage, ANoDeathSectorLeavesOneAndProtectionIgnoresLessThan1000) {
  mo->subsector->Sector->Special = 11;
  // 300 scales to 200, more than the player's 100, but in this sector the hit stops at 1 health,
  // so the loss is 99.
  EXPECT_EQ(PlayerLoss(sk_nightmare, 128, 300), 99);
  mo->subsector->Sector->Special = 0;
  player->cheats = CF_GODMODE;
  // The limit is tested after the skill scaling: 1497 * 2 / 3 is 998 and is ignored, while 1500
  // gives 1000 and kills through the protection.
  EXPECT_EQ(PlayerLoss(sk_nightmare, 128, 1497), 0) << "998 after scaling";
  EXPECT_EQ(PlayerLoss(sk_nightmare, 128, 1500), 100) << "1000 after scaling";
  player->cheats = 0;
  // The last hit killed the player. It needs a live state and a new body, linked both ways, before
  // it can be hurt again, and the cheat is cleared so that the power alone protects it.
  player->playerstate = PST_LIVE;
  mo = Spawn(MT_PLAYER);
  mo->player = player;
  player->mo = mo;
  player->powers[pw_invulnerability] = 5;
  EXPECT_EQ(PlayerLoss(sk_nightmare, 128, 1497), 0);
}

TEST_F(Damage, ThePlayerCountsTheDamageAndRemembersTheAttacker) {
  mobj_t* source = Monster();
  gameskill = sk_nightmare;
  AdvanceTo(P_Random, 128);
  P_DamageMobj(mo, nullptr, source, 30);  // 20
  EXPECT_EQ(player->damagecount, 20);
  // The hurt count is ten times the damage count, here 20 * 10.
  EXPECT_EQ(player->hurtcount, 200);
  EXPECT_EQ(player->attacker, source);
  // 95 + 20 would be 115. The damage count stops at 100, and the hurt count follows the limited
  // value, giving 1000.
  player->damagecount = 95;
  AdvanceTo(P_Random, 128);
  P_DamageMobj(mo, nullptr, nullptr, 30);
  EXPECT_EQ(player->damagecount, 100);
  EXPECT_EQ(player->hurtcount, 1000);
  // A hit without a source forgets the earlier attacker.
  EXPECT_EQ(player->attacker, nullptr);
}

TEST_F(Damage, ThrustPushesAwayFromTheInflictorByDamageOverMass) {
  // The push is damage * 819200 / mass, so 10 on 100 gives 81920. With 10000 the product is
  // 8192000000, which needs 64 bits before the division. A mass of 0 gives no push instead of a
  // division by zero.
  struct Case {
    const char* what;
    int32_t damage, mass;
    fixed_t momx;
  } cases[] = {
      {"10 on 100", 10, 100, 81920},
      {"10000 on 100 does not wrap", 10000, 100, 81920000},
      {"mass 0: none", 10, 0, 0},
  };
  for (const Case& c : cases) {
    mobj_t* target = Monster();
    mobjinfo[target->type].Mass = c.mass;
    // Enough health to survive 10000 points, so that no case is a kill, whose push can be turned
    // round.
    mobjinfo[target->type].SpawnHealth = target->health = 100000;
    mobj_t* inflictor = Monster(64 * U);
    P_DamageMobj(target, inflictor, nullptr, c.damage);
    // The fine tables' angle 0 is half a step up: a hair less along x, a
    // hair along y.
    EXPECT_NEAR(target->momx, c.momx, c.momx / 32768 + 1) << c.what;
    // The first fine sine is 25 of 65536, about 1 / 2621, so a push of 81920 along x brings about
    // 31 along y.
    EXPECT_NEAR(target->momy, c.momx / 2621, c.momx / 32768 + 1) << c.what;
  }
}

TEST_F(Damage, ATargetWithoutMassIsReportedUnderTheDeveloperSwitch) {
  mobj_t* target = Monster();
  // The mass is read from the type at the time of the hit, so it can be changed after the spawn.
  mobjinfo[target->type].Mass = 0;
  devparm = true;
  TCapturePrint print;
  P_DamageMobj(target, Monster(64 * U), nullptr, 10);
  EXPECT_NE(print.Text().find("P_DamageMobj(): Target (Monster) mass is zero\r\n"), std::string::npos) << print.Text();
}

TEST_F(Damage, ASmallKillingHitFromFarBelowMayThrowTheBodyBackFourTimesAsFar) {
  // Four conditions must hold together: damage under 40, damage above the health, the target more
  // than 64 units above the inflictor, and an odd draw. The first row meets them all and each
  // later row breaks one.
  struct Case {
    const char* what;
    int32_t damage, health;
    fixed_t above;
    uint8_t draw;
    bool flips;
  } cases[] = {
      {"odd draw", 10, 5, 65 * U, 1, true},
      {"even draw", 10, 5, 65 * U, 0, false},
      {"not killing", 10, 50, 65 * U, 1, false},
      {"not far enough above", 10, 5, 64 * U, 1, false},
      {"40 or more", 40, 5, 65 * U, 1, false},
  };
  for (const Case& c : cases) {
    mobj_t* target = Monster(128 * U, c.above);
    target->health = c.health;
    mobj_t* inflictor = Monster(64 * U);
    // An odd or even draw: the table starts 0, 8, 109, 220 ...; 109 and 220.
    AdvanceTo(P_Random, c.draw ? 109 : 220);
    P_DamageMobj(target, inflictor, nullptr, c.damage);
    // Thrown back, 10 points give 10 * 819200 / 100 * -4 = -327680. The 64-bit start keeps the
    // product from overflowing.
    const fixed_t expected = static_cast<fixed_t>(int64_t{c.damage} * 819200 / 100 * (c.flips ? -4 : 1));
    EXPECT_NEAR(target->momx, expected, 16) << c.what;
  }
}

TEST_F(Damage, PainComesWhenTheDrawIsBelowThePainChance) {
  gameskill = sk_nightmare;
  // The pain draw follows the skill draw: look for a skill draw whose next is 254 or 255.
  for (auto [next, pains] : {std::pair<uint8_t, bool>{254, true}, {255, false}}) {
    int32_t at = -1;
    // Looks for a position whose following table entry is the wanted pain draw. The mask wraps the
    // index from 255 to 0.
    for (int32_t i = 1; i < 256 && at < 0; i++)
      if (RandomTable[(i + 1) & 255] == next) at = i;
    ASSERT_GE(at, 0);
    M_ResetRandom();
    // A draw steps the index before it reads, so at - 1 draws after the reset leave the skill draw
    // to read entry at and the pain draw entry at + 1.
    for (int32_t i = 1; i < at; i++) P_Random();
    // The first round left the player in its pain state with the flag set, and the second would
    // seem to feel pain if they stayed.
    P_SetMobjState(mo, S_PLAY);
    mo->flags &= ~MF_JUSTHIT;
    player->health = mo->health = 100;
    // 3 points scale to 2, so the player lives and can reach the pain draw.
    P_DamageMobj(mo, nullptr, nullptr, 3);
    EXPECT_EQ(mo->state == S_PLAY_PAIN, pains) << int(next);
    EXPECT_EQ((mo->flags & MF_JUSTHIT) != 0, pains) << int(next);
  }
}

TEST_F(Damage, ATargetTurnsOnItsAttackerWhenFreeToAndWakesFromItsSpawnState) {
  const int32_t see = NewState(-1, 0);
  // A target turns when its threshold is 0, or at once if it is an arch-vile. It does not turn on
  // an arch-vile, on itself or when it may not infight.
  struct Case {
    const char* what;
    int32_t threshold;
    bool vilesource, viletarget, self, noinfight, turns;
  } cases[] = {
      {"free", 0, false, false, false, false, true},
      {"busy", 5, false, false, false, false, false},
      {"a busy arch-vile", 5, false, true, false, false, true},
      {"an arch-vile source", 0, true, false, false, false, false},
      {"itself", 0, false, false, true, false, false},
      {"no infighting", 0, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    mobj_t* target = Monster();
    mobjinfo[target->type].SeeState = see;
    // No draw is below 0, so pain cannot change the state that the test compares.
    mobjinfo[target->type].PainChance = 0;
    target->threshold = c.threshold;
    target->reactiontime = 9;
    // The type changes after the spawn, so the see state set above no longer belongs to the
    // target. That is why the state check below leaves this case out.
    if (c.viletarget) target->type = MT_VILE, mobjinfo[MT_VILE].PainChance = 0;
    if (c.noinfight) target->flags2_ex |= MF2_EX_DONTINFIGHTMONSTERS;
    mobj_t* source = c.self ? target : Monster(32 * U);
    if (c.vilesource) source->type = MT_VILE;
    const int32_t spawnstate = target->state;
    P_DamageMobj(target, nullptr, source, 1);
    // The reaction time is cleared even where the target does not turn.
    EXPECT_EQ(target->reactiontime, 0) << c.what;
    EXPECT_EQ(target->target, c.turns ? source : nullptr) << c.what;
    if (!c.viletarget) EXPECT_EQ(target->state, c.turns ? see : spawnstate) << c.what;
    // Turning sets the threshold to 100, which keeps the target busy with this attacker for a
    // while.
    if (c.turns) EXPECT_EQ(target->threshold, 100) << c.what;
  }
}

TEST_F(Damage, TheUnshootableTheInvulnerableAndTheDeadAreLeftAlone) {
  mobj_t* target = Monster();
  target->flags &= ~MF_SHOOTABLE;
  devparm = true;
  TCapturePrint print;
  P_DamageMobj(target, nullptr, nullptr, 5);
  EXPECT_EQ(target->health, 1000);
  EXPECT_NE(print.Text().find("P_DamageMobj(): Trying to damage unshootable mobj \"Monster\"\r\n"), std::string::npos);
  target->flags |= MF_SHOOTABLE;
  // Each round overwrites both flag words, so one protection is tested without the other.
  for (auto [flagsex, flags2] : {std::pair<uint32_t, uint32_t>{MF_EX_INVULNERABLE, 0}, {0, MF2_EX_NODAMAGE}}) {
    target->flags_ex = flagsex;
    target->flags2_ex = flags2;
    P_DamageMobj(target, nullptr, nullptr, 5);
    EXPECT_EQ(target->health, 1000);
  }
}

}  // namespace
