// The attack actions (melee, bullets, combined, the annihilator's rockets),
// deaths, countdowns and explosions.
#include <gtest/gtest.h>

#include <vector>

#include "action_fixture.h"
#include "world/p_actattack.h"
#include "world/p_enemy.h"

namespace {

// Runs the attack, death and explosion actions by putting an object into a state that carries the
// action, then reads the outcome from the damage log, the spawned objects or the object's own
// fields. The hits list is static and shared, so a test with several cases clears it before each
// one. Where the result hangs on chance, AdvanceTo first winds P_ExtRandom to a known draw.
// Attacker places a shooter and its target on one east-west line, with the shooter turned north so
// that facing the target shows.
class AttackActions : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    // Without a pain chance a hit can't move the target into a pain state, and the large health
    // keeps it alive through the repeated attacks.
    mobjinfo[monster].PainChance = 0;
    mobjinfo[monster].SpawnHealth = 100000;
  }
  // The attacker at (64, 64) facing north and its target the distance east.
  mobj_t* Attacker(fixed_t distance) {
    mobj_t* mo = Spawn(monster);
    mo->angle = ANG90;
    // The target has the same y as the attacker, so the direction to it is exactly angle 0.
    mo->target = Spawn(monster, ONFLOORZ, 64 * U + distance, 64 * U);
    return mo;
  }
  using hit_t = TDamageLog::hit_t;
  TDamageLog log;
  std::vector<hit_t>& hits = TDamageLog::hits;
};

TEST_F(AttackActions, MeleeDamageDrawsBetweenTheBounds) {
  mobjinfo[monster].MeleeDamage = 9;
  const struct {
    const char* params;
    int32_t damage;
  } cases[] = {{"(3, 7)", 5}, {"(7, 3)", 5}, {"(4)", 4}, {"(0, 4)", 2}, {nullptr, 9}, {"(0, 0)", 9}};
  for (const auto& c : cases) {
    hits.clear();
    mobj_t* mo = Attacker(40 * U);
    // The expected damage follows from a draw of 22: for (3, 7) there are 5 possible values and 22
    // % 5 = 2, so 3 + 2 = 5. Swapped bounds give the same, and (0, 4) gives 2. No list, or (0, 0),
    // falls back on the type's MeleeDamage of 9.
    AdvanceTo(P_ExtRandom, 22);
    P_SetMobjState(mo, ActionState(A_MeleeAttack, c.params, -1));
    ASSERT_EQ(hits.size(), 1u) << (c.params ? c.params : "none");
    EXPECT_EQ(hits[0].damage, c.damage) << (c.params ? c.params : "none");
    EXPECT_EQ(hits[0].target, mo->target);
    EXPECT_EQ(hits[0].inflictor, mo);
    EXPECT_EQ(hits[0].source, mo);
    EXPECT_EQ(mo->angle, 0u) << "it faced its target";
  }
}

TEST_F(AttackActions, MeleeNeedsATargetInReachThatIsNoAlly) {
  mobjinfo[monster].MeleeDamage = 9;
  const int32_t melee = ActionState(A_MeleeAttack, nullptr, -1);
  // The reach is 64 units here, 44 plus the target's radius of 20, and the limit itself is out of
  // reach: 64 misses and 63 hits.
  P_SetMobjState(Attacker(64 * U), melee);
  mobj_t* alone = Spawn(monster);
  P_SetMobjState(alone, melee);
  mobj_t* friendly = Attacker(40 * U);
  // Both sides carry the friend flag, so the blow is held back although 40 units is well in reach.
  friendly->flags2_ex |= MF2_EX_FRIEND;
  friendly->target->flags2_ex |= MF2_EX_FRIEND;
  P_SetMobjState(friendly, melee);
  EXPECT_TRUE(hits.empty());
  P_SetMobjState(Attacker(63 * U), melee);
  EXPECT_EQ(hits.size(), 1u) << "reach is the target's radius plus 44 units";
}

TEST_F(AttackActions, ExtremeEntriesStayInRange) {
  // The first column only labels a failure; the action that runs comes from the array below at the
  // same index, so the two must be kept in step.
  const char* lists[][2] = {{"A_MeleeAttack", "(0, 2147483647)"},
                            {"A_CustomBulletAttack", "(1e30, 2000000000, 1, 1)"},
                            {"A_CustomBulletAttack", "(nan, 3, 1)"},
                            {"A_BulletAttack", "(2000000000)"}};
  const actionf_t actions[] = {A_MeleeAttack, A_CustomBulletAttack, A_CustomBulletAttack, A_BulletAttack};
  for (size_t i = 0; i < std::size(actions); i++) {
    hits.clear();
    P_SetMobjState(Attacker(40 * U), ActionState(actions[i], lists[i][1], -1));
    // Only an upper bound is asked for. An entry such as 2000000000 bullets must be cut down to at
    // most 1024 hits, and a list that hits nothing passes too.
    EXPECT_LE(hits.size(), 1024u) << lists[i][0] << " " << lists[i][1];
  }
}

TEST_F(AttackActions, AlliesAreFriendsAndPlayersOutsideDeathmatch) {
  mobj_t* a = Spawn(monster);
  mobj_t* b = Spawn(monster, ONFLOORZ, 128 * U);
  EXPECT_FALSE(P_AreAllies(a, b));
  a->flags2_ex |= MF2_EX_FRIEND;
  // One friend flag is not enough: the other side must be a friend or a player as well. Once b is
  // a player, the pair counts as allied.
  EXPECT_FALSE(P_AreAllies(a, b));
  b->player = &players[1];
  EXPECT_TRUE(P_AreAllies(a, b));
  a->player = &players[0];
  EXPECT_TRUE(P_AreAllies(a, b));
  deathmatch = 1;
  // Deathmatch parts two players even though a still has its friend flag.
  EXPECT_FALSE(P_AreAllies(a, b));
  a->player = b->player = nullptr;
}

TEST_F(AttackActions, ComboAttackBitesNearAndShootsFar) {
  mobjinfo[monster].MeleeDamage = 6;
  const int32_t ball = NewType("Ball");
  mobjinfo[ball].Flags = MF_MISSILE | MF_NOGRAVITY | MF_NOBLOCKMAP;
  // The speed is given as a plain 10, not in fixed point. Launching the ball turns it into 10 * U
  // in the type's own record, which the last check reads.
  mobjinfo[ball].Speed = 10;
  mobjinfo[monster].MissileType = ball;
  const int32_t combo = ActionState(A_ComboAttack, nullptr, -1);
  P_SetMobjState(Attacker(40 * U), combo);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].damage, 6);
  EXPECT_TRUE(OfType(ball).empty());
  // 150 units is beyond melee reach, so the same state launches the missile instead.
  P_SetMobjState(Attacker(150 * U), combo);
  EXPECT_EQ(OfType(ball).size(), 1u);
  EXPECT_EQ(mobjinfo[ball].Speed, 10 * U);
}

TEST_F(AttackActions, BulletAttackFiresTheEntryOrTheDamageValue) {
  // Such a wide target, only 70 units away, catches each bullet whatever its spread, so the number
  // of hits equals the number of bullets.
  mobjinfo[monster].Radius = 60 * U;
  mobjinfo[monster].Damage = 3;
  // One entry sets the bullet count. With none, or with two, which is a wrong count for this
  // action, the type's Damage of 3 is the count.
  for (const auto& c : {std::pair<const char*, size_t>{nullptr, 3}, {"(2)", 2}, {"(2, 2)", 3}}) {
    hits.clear();
    P_SetMobjState(Attacker(70 * U), ActionState(A_BulletAttack, c.first, -1));
    EXPECT_EQ(hits.size(), c.second) << (c.first ? c.first : "none");
    // Each bullet does 3 times a number from 1 to 5, hence the multiples of 3 up to 15.
    for (const hit_t& h : hits) EXPECT_TRUE(h.damage % 3 == 0 && h.damage >= 3 && h.damage <= 15) << h.damage;
  }
}

TEST_F(AttackActions, CustomBulletSpreadTurnsByTheDraw) {
  const int32_t thin = NewType("Thin");
  mobjinfo[thin].Flags = MF_SOLID | MF_SHOOTABLE;
  // At 100 units a turn of 3 degrees already passes about 5 units aside, so a radius of 4 tells a
  // straight shot from a turned one.
  mobjinfo[thin].Radius = 4 * U;
  mobjinfo[thin].SpawnHealth = 1000;
  const struct {
    const char* params;
    uint8_t draw;
    bool hit;
  } cases[] = {{"(0, 1, 7)", 0, true}, {"(10.0, 1, 7)", 128, true}, {"(10.0, 1, 7)", 0, false},
               {"(10.0, 1, 7, 50)", 128, false}};
  for (const auto& c : cases) {
    hits.clear();
    mobj_t* mo = Spawn(monster);
    mo->target = Spawn(thin, ONFLOORZ, 164 * U, 64 * U);
    AdvanceTo(P_ExtRandom, c.draw);
    P_SetMobjState(mo, ActionState(A_CustomBulletAttack, c.params, -1));
    ASSERT_EQ(hits.size(), c.hit ? 1u : 0u) << c.params << " draw " << int(c.draw);
    if (c.hit) EXPECT_EQ(hits[0].damage, 7);
    if (c.hit) EXPECT_EQ(hits[0].target, mo->target);
    // Both objects must go, or the next case's bullet could strike the ones left standing in the
    // same places.
    A_RemoveSelf(mo->target, nullptr, nullptr);
    A_RemoveSelf(mo, nullptr, nullptr);
  }
}

TEST_F(AttackActions, AnnihilatorTurnsItsTwoRocketsApart) {
  mobj_t* mo = Attacker(150 * U);
  AdvanceTo(P_ExtRandom, 0);
  uint8_t draws[2];
  for (uint8_t& d : draws) d = P_ExtRandom();
  // Winding back to the same point makes the attack draw the two numbers just read.
  AdvanceTo(P_ExtRandom, 0);
  P_SetMobjState(mo, ActionState(A_AnnihilatorAttack, nullptr, -1));
  const auto rockets = OfType(MT_ROCKET);
  ASSERT_EQ(rockets.size(), 2u);
  // 11930464 is one degree, 2^32 / 360, so each rocket turns by 2 to 6 degrees. The first goes
  // clockwise, where the unsigned subtraction wraps below angle 0, and the second
  // counterclockwise.
  EXPECT_EQ(rockets[0]->angle, 0u - (draws[0] % 5 + 2) * 11930464u);
  EXPECT_EQ(rockets[1]->angle, (draws[1] % 5 + 2) * 11930464u);
}

TEST_F(AttackActions, DieKillsEvenTheInvulnerable) {
  mobj_t* mo = Spawn(monster);
  mo->flags_ex |= MF_EX_INVULNERABLE;
  mo->flags2_ex |= MF2_EX_NODAMAGE;
  mo->health = 50;
  P_SetMobjState(mo, ActionState(A_Die, nullptr, -1));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].damage, 10000);
  EXPECT_EQ(hits[0].inflictor, nullptr);
  EXPECT_EQ(hits[0].source, nullptr);
  EXPECT_LE(mo->health, 0);
  // Both protections are taken off the object itself, which is how the 10000 points get through.
  EXPECT_FALSE(mo->flags_ex & MF_EX_INVULNERABLE);
  EXPECT_FALSE(mo->flags2_ex & MF2_EX_NODAMAGE);
}

TEST_F(AttackActions, CountdownExplodesWhenTheReactionTimeRunsOut) {
  const int32_t death = NewState(-1, 0);
  const int32_t mine = NewType("Mine");
  mobjinfo[mine].Flags = MF_MISSILE | MF_NOGRAVITY | MF_SKULLFLY;
  mobjinfo[mine].DeathState = death;
  mobj_t* mo = Spawn(mine, 40 * U);
  // The first run counts 2 down to 1 and stays in the state. Entering the state again brings it to
  // 0, which moves the mine to its death state and stops its flight.
  mo->reactiontime = 2;
  const int32_t countdown = ActionState(A_Countdown, nullptr, -1);
  P_SetMobjState(mo, countdown);
  EXPECT_EQ(mo->state, countdown);
  EXPECT_TRUE(mo->flags & MF_SKULLFLY);
  P_SetMobjState(mo, countdown);
  EXPECT_EQ(mo->state, death);
  EXPECT_FALSE(mo->flags & MF_SKULLFLY);
}

TEST_F(AttackActions, PlayerNearbyDetonates) {
  const int32_t death = NewState(-1, 0);
  const int32_t mine = NewType("Mine");
  mobjinfo[mine].Flags = MF_NOGRAVITY;
  mobjinfo[mine].DeathState = death;
  const struct {
    const char* params;
    // Height counts as well as distance: a ship 50 units away but 70 up is out of a range of 60.
    fixed_t dx, z;
    bool explodes;
  } cases[] = {{"(60)", 50 * U, 0, true}, {"(40)", 50 * U, 0, false}, {"(60)", 50 * U, 70 * U, false},
               {"(60)", 150 * U, 0, false}};
  for (const auto& c : cases) {
    mobj_t* ship = Spawn(monster, c.z, 64 * U + c.dx, 64 * U);
    // The action finds the ship through the player table and playeringame; the ship's own player
    // link is not set here.
    players[0].mo = ship;
    playeringame[0] = true;
    mobj_t* mo = Spawn(mine, 0);
    P_SetMobjState(mo, ActionState(A_CheckPlayerAndExplode, c.params, -1));
    EXPECT_EQ(mo->state == death, c.explodes) << c.params << " " << c.dx;
    A_RemoveSelf(ship, nullptr, nullptr);
    players[0].mo = nullptr;
    playeringame[0] = false;
  }
}

TEST_F(AttackActions, PlayerHurtExplodeHurtsOnlyPlayersInRange) {
  mobj_t* mine = Spawn(monster);
  mobj_t* ship = Spawn(monster, ONFLOORZ, 100 * U, 64 * U);
  ship->player = &players[0];
  players[0].mo = ship;
  // The bystander stands 36 units away, just like the ship, so only the ship's player link can
  // explain why it alone is hurt.
  mobj_t* bystander = Spawn(monster, ONFLOORZ, 64 * U, 100 * U);
  P_SetMobjState(mine, ActionState(A_PlayerHurtExplode, "(50, 100)", -1));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].target, ship);
  EXPECT_NE(hits[0].target, bystander);
  ship->player = nullptr;
  players[0].mo = nullptr;
}

TEST_F(AttackActions, IdleExplodeSetsTheFlagAndDistance) {
  mobj_t* mo = Spawn(monster);
  P_SetMobjState(mo, ActionState(A_IdleExplode, nullptr, -1));
  EXPECT_TRUE(mo->flags3_ex & MF3_EX_IDLEEXPLODE);
  EXPECT_EQ(mo->idledistance, U) << "1.0 by default";
  P_SetMobjState(mo, ActionState(A_IdleExplode, "(0.5)", -1));
  EXPECT_EQ(mo->idledistance, U / 2);
  P_SetMobjState(mo, ActionState(A_NoIdleExplode, nullptr, -1));
  EXPECT_FALSE(mo->flags3_ex & MF3_EX_IDLEEXPLODE);
}

TEST_F(AttackActions, BigExplosionWithoutDurationKeepsItsTics) {
  for (const auto& c : {std::pair<int32_t, bool>{0, false}, {-1, false}, {8, true}}) {
    mobj_t* mo = Spawn(monster);
    mo->tics = c.first;
    P_StartBigExplosion(mo);
    EXPECT_TRUE(mo->flags3_ex & MF3_EX_NOSOUND);
    // A positive count is shortened by a random amount but stays at least 1. Counts of 0 and -1
    // must be left alone, since -1 means a state that never ends and lowering it would lose that
    // meaning.
    if (c.second) EXPECT_TRUE(mo->tics >= 1 && mo->tics < 8) << mo->tics;
    else EXPECT_EQ(mo->tics, c.first);
  }
}

}  // namespace
