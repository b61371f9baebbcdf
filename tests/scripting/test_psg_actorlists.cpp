// The key list behind the actor arrays, and the arrays of Actors: which
// objects each condition takes and in which order.
#include <gtest/gtest.h>

#include <vector>

#include "gameapi_fixture.h"
#include "scripting/psg_actorclasses.h"

namespace {

// Reads the list through Count and GetKey, so the tests below compare the order a caller sees and
// not how the keys are stored.
std::vector<uint32_t> Held(const TActorKeyList& list) {
  std::vector<uint32_t> keys;
  for (int32_t i = 0; i < list.Count(); i++) keys.push_back(list.GetKey(i));
  return keys;
}

TEST(ActorKeyList, GrowsBy4Then16Then128) {
  TActorKeyList list;
  std::vector<int32_t> capacities;
  // The keys are all different, so each Add really lengthens the list. A repeated key would be
  // moved instead and the capacity would not advance.
  for (uint32_t key = 1; key <= 384; key++) {
    list.Add(key);
    // Notes a capacity only when it differs from the last one noted, which leaves one entry for
    // each growth step.
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  // Steps of 4 lead up to 16, steps of 16 up to 128, and steps of 128 after that: 12 + 4 = 16, 112
  // + 16 = 128, 128 + 128 = 256.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 16, 32, 48, 64, 80, 96, 112, 128, 256, 384}));
  EXPECT_EQ(list.Count(), 384);
  EXPECT_EQ(list.GetKey(383), 384u);
  // Clear gives up the storage as well as the keys, so the capacity falls to 0.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(ActorKeyList, AKeyAlreadyHeldMovesToTheFront) {
  TActorKeyList list;
  // A held key swaps places with the front one; the keys between do not shift. After 5 6 7 the
  // second 7 gives 7 6 5, and the second 5 then gives 5 6 7 again.
  for (uint32_t key : {5u, 6u, 7u, 7u, 5u}) list.Add(key);
  EXPECT_EQ(Held(list), (std::vector<uint32_t>{5, 6, 7}));
  list.Add(7);
  EXPECT_EQ(Held(list), (std::vector<uint32_t>{7, 6, 5}));
  // An index below 0 or at Count gives 0x7FFFFFFF, the same number scripts know as ACTOR_INVALID.
  EXPECT_EQ(list.GetKey(-1), 0x7FFFFFFFu);
  EXPECT_EQ(list.GetKey(3), 0x7FFFFFFFu);
  list.SetKey(1, 9);
  // Index 3 equals Count, so this write is dropped and does not extend the list.
  list.SetKey(3, 9);
  EXPECT_EQ(Held(list), (std::vector<uint32_t>{7, 9, 5}));
}

TEST(ActorKeyList, RefusingDuplicatesAgainKeepsOneOfEach) {
  TActorKeyList list;
  list.SetAllowDuplicates(true);
  for (uint32_t key : {4u, 4u, 8u}) list.Add(key);
  EXPECT_EQ(Held(list), (std::vector<uint32_t>{4, 4, 8}));
  list.SetAllowDuplicates(false);
  EXPECT_EQ(Held(list), (std::vector<uint32_t>{4, 8}));
}

using ActorArrays = GameApiTest;

TEST_F(ActorArrays, ConditionsReadTheTypeRecord) {
  // An object's own flags do not count: only its type's.
  corpse->flags &= ~MF_SHOOTABLE;
  const int32_t ednumless = NewType("Spark");
  mobjinfo[ednumless].Flags = MF_MISSILE;
  mobjinfo[ednumless].KurnEdNum = -1;
  const int32_t low = NewType("Dart");
  mobjinfo[low].Flags = MF_MISSILE;
  // Neither missile type made here shows up in AllMissiles: Spark has the number -1 and Dart has
  // 4, although both carry MF_MISSILE.
  mobjinfo[low].KurnEdNum = 4;
  Spawn(ednumless);
  Spawn(low);
  const int32_t shooter = NewType("Turret");
  mobjinfo[shooter].Flags = MF_SHOOTABLE;
  mobjinfo[shooter].KurnEdNum = 3002;
  // Turret is given a MissileState and Dummy is not. AllMonsters takes Turret and leaves Dummy
  // out, though both are shootable and numbered.
  mobjinfo[shooter].MissileState = 1;
  mobj_t* turret = Spawn(shooter, ONFLOORZ, 200 * U, 200 * U);
  const int32_t dummy = NewType("Dummy");
  mobjinfo[dummy].Flags = MF_SHOOTABLE;
  mobjinfo[dummy].KurnEdNum = 3003;
  Spawn(dummy);

  struct row_t {
    std::string expr;
    std::string keys;
  };
  const row_t rows[] = {
      {"Actors.AllMissiles", K(missile)},
      {"Actors.AllMonsters", K(monster) + " " + K(corpse) + " " + K(turret)},
      {"Actors.AllMonstersAlive", K(monster) + " " + K(turret)},
      {"Actors.AllMonstersDead", K(corpse)},
      {"Actors.AllEditorNumber(3001)", K(monster) + " " + K(corpse)},
      {"Actors.AllType(" + std::to_string(missiletype) + ")", K(missile)},
      {"Actors.AllAtSectorTag(7)", K(corpse) + " " + K(monster)},  // newest first
      {"Actors.AllAtSector(-1)", ""},
      {"Actors.AllAtSector(2)", ""},
      {"Actors.AllAtSectorTag(3)", ""},
  };
  for (const row_t& row : rows) EXPECT_EQ(Keys(row.expr), row.keys) << row.expr;
}

TEST_F(ActorArrays, RingWalksKeepTheThinkerOrder) {
  std::string all;
  // The expected text comes from the ring itself, from the oldest thinker on. Each node is read as
  // an object without a check, so only objects may be in the ring here.
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    all += (all.empty() ? "" : " ") + std::to_string(P_ThinkerMobj(t)->key);
  EXPECT_EQ(Keys("Actors.AllActors"), all);
  EXPECT_EQ(all, K(ship) + " " + K(monster) + " " + K(corpse) + " " + K(missile));
}

TEST_F(ActorArrays, MergingKeepsDuplicates) {
  // The second array is appended whole: monster and corpse from the ring, then corpse and monster
  // from the sector list, which starts with the newest.
  EXPECT_EQ(Keys("MergeActorArrays(Actors.AllMonsters, Actors.AllAtSector(1))"),
            K(monster) + " " + K(corpse) + " " + K(corpse) + " " + K(monster));
  EXPECT_EQ(Keys("MergeActorArrays(Actors.AllAtSector(2), Actors.AllMissiles)"), K(missile));
  EXPECT_EQ(Keys("MergeActorArrays(Actors.AllAtSector(2), Actors.AllAtSector(-1))"), "");
}

TEST_F(ActorArrays, ActorObjectsAreTheirKeys) {
  EXPECT_EQ(Int("Actors[" + K(monster) + "].key"), monster->key);
  // A key that names no object still gives an actor value, and its key reads as ACTOR_INVALID.
  EXPECT_EQ(Int("Actors.Actor[123456].key"), 0x7FFFFFFF);
  EXPECT_EQ(Int("TActor(" + K(monster) + ").X + TActor(" + K(monster) + ").Mass"), 320 * U + 250);
  Do("TActor(" + K(monster) + ").State := " + std::to_string(mobjinfo[monstertype].DeathState) + ";");
  EXPECT_EQ(monster->state, mobjinfo[monstertype].DeathState);
  EXPECT_EQ(Str("TActor(" + K(missile) + ").Name"), "Bolt");
  EXPECT_EQ(Int("TActor(" + K(ship) + ").Player"), 0);
}

}  // namespace
