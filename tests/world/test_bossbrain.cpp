// The inherited specials: raising corpses, the pain elemental's skulls, the
// boss brain and its cubes, boss deaths and the massacre.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "strip_map.h"
#include "world/g_flowstate.h"
#include "world/p_bossbrain.h"
#include "world/p_level.h"

namespace {

// The room is a plain square, so only the objects a test spawns can block or be hit. Every test
// starts with an empty list of brain targets.
class Specials : public TEnemyTest {
 protected:
  TMapBuilder Map() override { return Square(1024); }
  // The targets are cleared once the base has built the level, because the list is global and
  // would otherwise still hold the mobjs of an earlier test.
  void SetUp() override {
    TEnemyTest::SetUp();
    P_ClearBrainTargets();
  }
  // The skill test changes gameskill, which is global, so it goes back to medium before the base
  // tears down.
  void TearDown() override {
    gameskill = sk_medium;
    TEnemyTest::TearDown();
  }
};

// A corpse can be raised when its tics are -1, meaning its last state lasts forever, and when
// nothing solid overlaps the room it needs. The vile faces east with the corpse 45 units ahead, so
// the step it tries brings it into touch.
TEST_F(Specials, TheArchvileRaisesOnlyLastingCorpsesThatFit) {
  const int32_t raise = NewState(-1, 0);
  mobjinfo[monster].RaiseState = raise;
  const struct {
    int32_t tics;
    bool blocked;  // a solid object stands over it
    bool raised;
  } cases[] = {{-1, false, true}, {5, false, false}, {-1, true, false}};
  for (const auto& c : cases) {
    mobj_t* vile = Spawn(monster, ONFLOORZ, 300 * U, 300 * U);
    vile->movedir = DI_EAST;
    // A friendly vile makes friendly monsters: the corpse starts without the flag and must have it
    // after the raise.
    vile->flags2_ex |= MF2_EX_FRIEND;
    mobj_t* corpse = Spawn(monster, ONFLOORZ, 345 * U, 300 * U);
    corpse->flags = MF_CORPSE;
    corpse->tics = c.tics;
    corpse->health = 0;
    // Target, height and health are set to values a raise has to replace, so a field left alone
    // would show.
    corpse->target = vile;
    corpse->height = 4 * U;
    // The blocker stands 5 units east and 10 north of the corpse, well inside its body once it has
    // full height again.
    mobj_t* blocker = c.blocked ? Spawn(monster, ONFLOORZ, 350 * U, 310 * U) : nullptr;
    heard.clear();
    A_VileChase(vile, nullptr, nullptr);
    EXPECT_EQ(corpse->state == raise, c.raised) << c.tics << " " << c.blocked;
    if (c.raised) {
      EXPECT_EQ(vile->state, S_VILE_HEAL1);  // no heal state of its own
      EXPECT_EQ(corpse->health, mobjinfo[monster].SpawnHealth);
      EXPECT_EQ(corpse->height, mobjinfo[monster].Height);
      EXPECT_EQ(corpse->flags, mobjinfo[monster].Flags);
      EXPECT_TRUE(corpse->flags2_ex & MF2_EX_FRIEND);
      EXPECT_EQ(corpse->target, nullptr);
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard[0].sound, 31);
      EXPECT_EQ(heard[0].origin, corpse);
    }
    // All objects go before the next row, since a raised monster left at the same spot would
    // itself block the next corpse.
    A_RemoveSelf(vile, nullptr, nullptr);
    A_RemoveSelf(corpse, nullptr, nullptr);
    if (blocker) A_RemoveSelf(blocker, nullptr, nullptr);
  }
}

// One attack makes one skull, which takes over the target and charges at once. A second attack
// with 21 skulls in the level adds none.
TEST_F(Specials, ThePainElementalsSkulls) {
  Author(MT_SKULL);
  mobjinfo[MT_SKULL].Flags |= MF_FLOAT | MF_NOGRAVITY;
  mobj_t* pain = Spawn(monster, ONFLOORZ, 300 * U, 300 * U);
  pain->target = LivingShip(0, 800 * U, 300 * U);
  A_PainAttack(pain, nullptr, nullptr);
  auto skulls = OfType(MT_SKULL);
  ASSERT_EQ(skulls.size(), 1u);
  EXPECT_EQ(skulls[0]->target, pain->target);
  EXPECT_TRUE(skulls[0]->flags & MF_SKULLFLY);
  // The skull starts clear of its parent: 4 units plus one and a half times 40 is 64, so it
  // appears at x 364.
  EXPECT_NEAR(skulls[0]->x, 300 * U + 4 * U + 3 * 40 * U / 2, 256);
  // Twenty idle skulls plus the one already spat make 21. They stand in a column from y 40 to y
  // 800, away from the pain elemental.
  for (int32_t i = 0; i < 20; i++) Spawn(MT_SKULL, ONFLOORZ, 100 * U, (40 + 40 * i) * U)->flags = 0;
  A_PainAttack(pain, nullptr, nullptr);  // 21 skulls: no more
  EXPECT_EQ(OfType(MT_SKULL).size(), 21u);
}

// From x 960 the skull would start 64 units ahead, at 1024, right on the wall. It cannot stay
// there, so it is dealt 10000 damage with the pain elemental as source.
TEST_F(Specials, ASkullThatCannotStayIsKilled) {
  Author(MT_SKULL);
  mobj_t* pain = Spawn(monster, ONFLOORZ, 960 * U, 300 * U);
  pain->target = LivingShip(0, 1000 * U, 300 * U);  // the wall is ahead
  TDamageLog log;
  A_PainAttack(pain, nullptr, nullptr);
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_EQ(log.hits[0].target->type, MT_SKULL);
  EXPECT_EQ(log.hits[0].source, pain);
  EXPECT_EQ(log.hits[0].damage, 10000);
}

// Positions run from x 20 to x 980, so all 33 targets fit in the room. The 33rd finds 32 stored
// and ends in the fatal error, whose text FatalText hands back.
TEST_F(Specials, TheBrainTakesAtMost32Targets) {
  mobj_t* brainmo = Spawn(monster, ONFLOORZ, 500 * U, 900 * U);
  for (int32_t i = 0; i < 33; i++) Spawn(MT_BOSSTARGET, ONFLOORZ, (20 + 30 * i) * U, 100 * U);
  EXPECT_EQ(FatalText([brainmo] { A_BrainAwake(brainmo, nullptr, nullptr); }),
            "A_BrainAwake(): numbraintargets = 32 >= MAXBRAINTARGETS");
}

// The rockets form a row from 196 units left of the brain to 316 right of it. That is 512 units in
// steps of 8, so 64 gaps and 65 rockets, all 320 units south of the brain.
TEST_F(Specials, TheBrainsDeathThrowsRockets) {
  mobj_t* brainmo = Spawn(monster, ONFLOORZ, 500 * U, 600 * U);
  A_BrainScream(brainmo, nullptr, nullptr);
  const auto rockets = OfType(MT_ROCKET);
  ASSERT_EQ(rockets.size(), 65u);
  EXPECT_EQ(rockets.front()->x, 304 * U);
  EXPECT_EQ(rockets.back()->x, 816 * U);
  for (const mobj_t* r : rockets) {
    EXPECT_EQ(r->y, 280 * U);
    // A random amount is taken off the tics, and the result must not fall below 1: zero or less
    // would upset the state's countdown.
    EXPECT_GE(r->tics, 1);
    // The height is a random multiple of 2 units on top of a raw fixed-point 128, so removing the
    // 128 leaves no remainder.
    EXPECT_EQ((r->z - 128) % (2 * U), 0);
  }
}

TEST_F(Specials, OnTheEasySkillsTheBrainSpitsEverySecondCall) {
  AuthorMissile(MT_SPAWNSHOT);
  for (const int32_t skill : {int32_t{sk_baby}, int32_t{sk_easy}, int32_t{sk_medium}}) {
    gameskill = skill;
    // Clearing the list makes the first acting call of each skill gather again, and removing old
    // cubes makes the counts start from zero. Earlier brain targets stay in the level, which
    // alters only where a cube may fly.
    P_ClearBrainTargets();
    for (mobj_t* cube : OfType(MT_SPAWNSHOT)) A_RemoveSelf(cube, nullptr, nullptr);
    mobj_t* brainmo = Spawn(monster, ONFLOORZ, 100 * U, 500 * U);
    Spawn(MT_BOSSTARGET, ONFLOORZ, 900 * U, 500 * U);
    std::vector<size_t> cubes;
    for (int32_t call = 0; call < 6; call++) {
      // On the easy skills calls 1, 3 and 5 act and the others return early. Call 1 gathers, so
      // cubes appear on calls 3 and 5 only.
      A_BrainSpit(brainmo, nullptr, nullptr);
      cubes.push_back(OfType(MT_SPAWNSHOT).size());
    }
    // The first spitting call only gathers the targets.
    if (skill <= sk_easy) EXPECT_EQ(cubes, (std::vector<size_t>{0, 0, 1, 1, 2, 2})) << skill;
    else EXPECT_EQ(cubes, (std::vector<size_t>{0, 1, 2, 3, 4, 5})) << skill;
  }
}

// The target has the same y as the brain, so a flight time taken from the y gap would be zero. The
// time must come from the 800 units in x.
TEST_F(Specials, ACubeDueEastTimesItsFlightByItsXMomentum) {
  AuthorMissile(MT_SPAWNSHOT);
  // The flight time is counted in runs of this state, so its 4 tics are the last divisor below.
  mobjinfo[MT_SPAWNSHOT].SpawnState = NewState(4, 0);
  mobj_t* brainmo = Spawn(monster, ONFLOORZ, 100 * U, 500 * U);
  Spawn(MT_BOSSTARGET, ONFLOORZ, 900 * U, 500 * U);
  A_BrainSpit(brainmo, nullptr, nullptr);  // gathers
  A_BrainSpit(brainmo, nullptr, nullptr);
  const auto cubes = OfType(MT_SPAWNSHOT);
  ASSERT_EQ(cubes.size(), 1u);
  // The y momentum is a trace of the table's sine; the x gap counts.
  EXPECT_LT(cubes[0]->momy, U / 64);
  // With an x momentum of 10 units, for example, 800 / 10 gives 80 tics, and 80 / 4 gives a
  // reactiontime of 20.
  EXPECT_EQ(cubes[0]->reactiontime, 800 * U / cubes[0]->momx / 4);
}

TEST_F(Specials, SpawnFlyPicksByTheDraw) {
  mobj_t* spot = Spawn(MT_BOSSTARGET, ONFLOORZ, 500 * U, 500 * U);
  // The draws the fire's spawn takes before the pick.
  M_ResetRandom();
  // After a reset the index equals the number of draws taken, so spawning one fire measures its
  // cost without fixing a number here.
  A_RemoveSelf(Spawn(MT_SPAWNFIRE, ONFLOORZ, 10 * U, 10 * U), nullptr, nullptr);
  const int32_t firedraws = P_RandomIndex();
  // Each bound is exclusive and the first one above the draw wins: 49 gives MT_TROOP, 50 gives
  // MT_SERGEANT. The last bound, 256, catches whatever is left of a byte.
  const struct {
    int32_t below;
    int32_t type;
  } picks[] = {{50, MT_TROOP}, {90, MT_SERGEANT}, {120, MT_SHADOWS}, {130, MT_PAIN},  {160, MT_HEAD},  {162, MT_VILE},
               {172, MT_UNDEAD}, {192, MT_BABY},  {222, MT_FATSO},   {246, MT_KNIGHT}, {256, MT_BRUISER}};
  for (int32_t position = 0; position < 256; position++) {
    // This first pass only learns the draw that the pick will see: it skips the position and the
    // fire's draws, then reads the next number.
    M_ResetRandom();
    for (int32_t i = 0; i < position + firedraws; i++) P_Random();
    const uint8_t draw = P_Random();
    int32_t expected = -1;
    for (const auto& pick : picks)
      if (expected < 0 && draw < pick.below) expected = pick.type;
    mobj_t* cube = Spawn(monster, ONFLOORZ, 200 * U, 200 * U);
    cube->target = spot;
    // With one count left, the next A_SpawnFly call lands the cube. The cube is spawned before the
    // reset, so its own draws do not shift the sequence.
    cube->reactiontime = 1;
    M_ResetRandom();
    for (int32_t i = 0; i < position; i++) P_Random();
    const size_t before = OfType(expected).size();
    A_SpawnFly(cube, nullptr, nullptr);
    ASSERT_EQ(OfType(expected).size(), before + 1) << int(draw);
    EXPECT_TRUE(P_MobjRemoved(cube));
    // The new monsters go so that the next round has a free spot. The thinkers run last, because
    // the checks above still read the removed cube.
    for (mobj_t* mo : OfType(expected)) A_RemoveSelf(mo, nullptr, nullptr);
    P_RunThinkers();
  }
}

// A room with a tagged neighbour for each boss-death mover: room 1 (tag 666)
// and room 2 (tag 667) stand 32 units up.
class BossDeath : public Specials {
 protected:
  // Room 0 has its floor at 0, which gives the raised floor of room 1 a lower neighbour to sink
  // to.
  TMapBuilder Map() override {
    TMapBuilder map = StripMap({{256, 0, 128}, {512, 32, 128}, {768, 32, 128}});
    map.sectors[1].tag = 666;
    map.sectors[2].tag = 667;
    return map;
  }
  void SetUp() override {
    Specials::SetUp();
    completed = 0;
    // The hook counts completions instead of leaving the level.
    G_FlowHooks.CompleteLevel = [] { completed++; };
  }
  void TearDown() override {
    G_FlowHooks = {};
    gameepisode = gamemap = 0;
    majorbossdeathendskurn1level = false;
    Specials::TearDown();
  }
  // Static, so that the hook's lambda can reach it without capturing the fixture.
  static inline int32_t completed = 0;
};

TEST_F(BossDeath, EachCaseAndItsEffect) {
  enum effect_t { NOTHING, LOWER666, RAISE667, DOORS666, COMPLETE };
  // A map only reacts to its own boss type, with a living player and no other living boss of that
  // type. Episode 4 map 3 ends on MT_HEAD only when the key is set.
  const struct {
    int32_t episode, map, type;
    bool playeralive, otheralive, key;
    effect_t effect;
  } cases[] = {
      {0, 7, MT_FATSO, true, false, false, LOWER666}, {0, 7, MT_BABY, true, false, false, RAISE667},
      {0, 7, MT_FATSO, false, false, false, NOTHING}, {0, 7, MT_FATSO, true, true, false, NOTHING},
      {0, 8, MT_FATSO, true, false, false, NOTHING},  {1, 8, MT_BRUISER, true, false, false, LOWER666},
      {1, 8, MT_HEAD, true, false, false, NOTHING},   {2, 8, MT_CYBORG, true, false, false, COMPLETE},
      {3, 8, MT_SPIDER, true, false, false, COMPLETE}, {4, 6, MT_CYBORG, true, false, false, DOORS666},
      {4, 8, MT_SPIDER, true, false, false, LOWER666}, {4, 3, MT_HEAD, true, false, false, NOTHING},
      {4, 3, MT_HEAD, true, false, true, COMPLETE},   {5, 8, MT_HEAD, true, false, false, COMPLETE},
      {5, 7, MT_HEAD, true, false, false, NOTHING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.episode << " " << c.map << " " << c.type);
    // Each case on a fresh level: no mover of an earlier case in the way.
    TearDown();
    // The calls stay paired: this SetUp is undone by the next row's TearDown, or by the
    // framework's after the last row. It also zeroes the completion count.
    SetUp();
    gameepisode = c.episode;
    gamemap = c.map;
    majorbossdeathendskurn1level = c.key;
    LivingShip(0, 100 * U, 100 * U);
    if (!c.playeralive) players[0].health = 0;
    Author(c.type);
    mobj_t* boss = Spawn(c.type, ONFLOORZ, 128 * U, 200 * U);
    boss->health = 0;
    if (c.otheralive) Spawn(c.type, ONFLOORZ, 200 * U, 60 * U);
    A_BossDeath(boss, nullptr, nullptr);
    // All four effects are checked for every row, so a case that starts the wrong mover fails as
    // surely as one that starts none.
    EXPECT_EQ(Sectors[1].floordata != nullptr, c.effect == LOWER666);
    EXPECT_EQ(Sectors[2].floordata != nullptr, c.effect == RAISE667);
    EXPECT_EQ(Sectors[1].ceilingdata != nullptr, c.effect == DOORS666);
    EXPECT_EQ(completed, c.effect == COMPLETE ? 1 : 0);
  }
}

// The first death leaves a living quib, so the doors stay shut although the body stops being
// solid. The second death finds none alive and opens them.
TEST_F(BossDeath, TheLastQuibOpensTheDoors) {
  Author(MT_QUIB);
  mobj_t* first = Spawn(MT_QUIB, ONFLOORZ, 128 * U, 200 * U);
  mobj_t* second = Spawn(MT_QUIB, ONFLOORZ, 128 * U, 60 * U);
  first->health = 0;
  A_QuibDie(first, nullptr, nullptr);
  EXPECT_FALSE(first->flags & MF_SOLID);
  EXPECT_EQ(Sectors[1].ceilingdata, nullptr);
  second->health = 0;
  A_QuibDie(second, nullptr, nullptr);
  EXPECT_NE(Sectors[1].ceilingdata, nullptr);
}

// Four objects are spawned and two die: the armoured monster and the skull, which counts even
// without MF_COUNTKILL. The dead monster and the shootable prop are passed over.
TEST_F(Specials, TheMassacreKillsEveryLivingMonster) {
  Author(MT_SKULL);
  mobjinfo[MT_SKULL].Flags &= ~MF_COUNTKILL;
  const int32_t prop = NewType("Prop");
  mobjinfo[prop].Flags = MF_SOLID | MF_SHOOTABLE;
  mobj_t* armoured = Spawn(monster, ONFLOORZ, 100 * U, 100 * U);
  armoured->flags_ex |= MF_EX_INVULNERABLE;
  // Neither invulnerability nor a missing shootable flag may save a monster from the massacre.
  armoured->flags &= ~MF_SHOOTABLE;
  mobj_t* skull = Spawn(MT_SKULL, ONFLOORZ, 300 * U, 100 * U);
  mobj_t* dead = Spawn(monster, ONFLOORZ, 500 * U, 100 * U);
  dead->health = 0;
  mobj_t* barrel = Spawn(prop, ONFLOORZ, 700 * U, 100 * U);
  TDamageLog log;
  EXPECT_EQ(P_KillAllMonsters(), 2);
  ASSERT_EQ(log.hits.size(), 2u);
  EXPECT_EQ(log.hits[0].target, armoured);
  EXPECT_EQ(log.hits[1].target, skull);
  for (const auto& hit : log.hits) {
    EXPECT_EQ(hit.damage, 10000);
    EXPECT_EQ(hit.source, nullptr);
  }
  EXPECT_FALSE(armoured->flags_ex & MF_EX_INVULNERABLE);
  EXPECT_LE(armoured->health, 0);
  (void)barrel;
}

}  // namespace
