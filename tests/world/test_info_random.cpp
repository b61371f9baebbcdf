/*
 * Checks the random replacement of monsters. Candidate types are sorted by health into classes 0
 * to 4, and a selection draws from the class of the given type. Types have to be appended before
 * Info_InitRandom, which builds the lists once, and the draws depend on the global RandomSeed and
 * on resetting the generator.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Base/m_lists.h"
#include "Base/m_random.h"
#include "info_fixture.h"
#include "world/info_lookup.h"
#include "world/p_mobjflags.h"

namespace {

// Only the types a case appends are candidates: the built-in monsters step
// aside (no attack states, not counted).
class InfoRandomTest : public InfoTest {
 protected:
  // The base setup runs first, so nothing it does to the tables can undo this loop. Both marks
  // have to go, since either an attack state or MF_COUNTKILL can qualify a shootable type.
  void SetUp() override {
    InfoTest::SetUp();
    for (int32_t type = 0; type < NUMMOBJTYPES; ++type) {
      mobjinfo[type].MeleeState = mobjinfo[type].MissileState = 0;
      mobjinfo[type].Flags &= ~MF_COUNTKILL;
    }
  }
};

// A monster type: shootable, counted, with an editor number and a health.
int32_t NewMonster(int32_t ednum, int32_t health, uint32_t flags = MF_SHOOTABLE | MF_COUNTKILL) {
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo[type].KurnEdNum = ednum;
  mobjinfo[type].SpawnHealth = health;
  mobjinfo[type].Flags = flags;
  return type;
}

// Classes start at 80, 400, 1200 and 2500 health, so 399 is still class 1 and 400 is class 2. The
// last class has no upper end and must take the largest int32_t too.
TEST(InfoRandomClasses, ClassOfHealth) {
  struct Case {
    int32_t health, index;
  } cases[] = {{-5, 0}, {0, 0},     {79, 0},    {80, 1},    {399, 1},
               {400, 2}, {1199, 2}, {1200, 3},  {2499, 3},  {2500, 4},
               {std::numeric_limits<int32_t>::max() - 1, 4}, {std::numeric_limits<int32_t>::max(), 4}};
  for (const Case& c : cases) EXPECT_EQ(Info_RandomClassOfHealth(c.health), c.index) << c.health;
}

// A candidate needs an editor number above 4, MF_SHOOTABLE, and either MF_COUNTKILL or a melee or
// missile state. The first two rows differ only in 5 against 4.
TEST_F(InfoRandomTest, Candidates) {
  struct Case {
    int32_t ednum;
    uint32_t flags;
    bool melee, missile, candidate;
  } cases[] = {
      {5, MF_SHOOTABLE | MF_COUNTKILL, false, false, true}, {4, MF_SHOOTABLE | MF_COUNTKILL, false, false, false},
      {9, MF_COUNTKILL, true, true, false},                 {9, MF_SHOOTABLE, true, false, true},
      {9, MF_SHOOTABLE, false, true, true},                 {9, MF_SHOOTABLE, false, false, false},
      {-1, MF_SHOOTABLE | MF_COUNTKILL, true, true, false},
  };
  for (const Case& c : cases) {
    const int32_t type = NewMonster(c.ednum, 100, c.flags);
    mobjinfo[type].MeleeState = c.melee ? S_TNT1 : 0;
    mobjinfo[type].MissileState = c.missile ? S_TNT1 : 0;
    EXPECT_EQ(Info_IsRandomMonsterCandidate(type), c.candidate) << c.ednum << " " << c.flags;
  }
  EXPECT_FALSE(Info_IsRandomMonsterCandidate(-1));
  EXPECT_FALSE(Info_IsRandomMonsterCandidate(nummobjtypes));
  EXPECT_FALSE(Info_IsRandomMonsterCandidate(MT_BARREL));  // editor number, shootable, but no attack
}

TEST_F(InfoRandomTest, ClassesGroupSpawnableCandidatesOnce) {
  const int32_t weak = NewMonster(7001, 79);
  const int32_t middle = NewMonster(7002, 80);
  const int32_t strong = NewMonster(7003, 2500);
  const int32_t strongest = NewMonster(7004, std::numeric_limits<int32_t>::max());
  // With 100 health and the usual flags, only the editor numbers 32000, 1250 and 1257 keep these
  // three out of class 1; 1258 is let in.
  const int32_t special = NewMonster(32000, 100);
  const int32_t slope1 = NewMonster(1250, 100);
  const int32_t slope8 = NewMonster(1257, 100);
  const int32_t beside = NewMonster(1258, 100);
  EXPECT_EQ(Info_RandomClass(0), nullptr);
  Info_InitRandom();
  const auto has = [](int32_t index, int32_t type) { return Info_RandomClass(index)->IndexOf(type) >= 0; };
  EXPECT_TRUE(has(0, weak));
  EXPECT_TRUE(has(1, middle));
  EXPECT_TRUE(has(4, strong));
  EXPECT_TRUE(has(4, strongest));
  EXPECT_TRUE(has(1, beside));
  for (int32_t index = 0; index < NUMRANDOMCLASSES; ++index)
    for (int32_t type : {special, slope1, slope8}) EXPECT_FALSE(has(index, type)) << type;
  EXPECT_EQ(Info_RandomClass(5), nullptr);
  // Built once: later types do not join.
  const int32_t late = NewMonster(7005, 100);
  Info_InitRandom();
  EXPECT_FALSE(has(1, late));
  EXPECT_EQ(Info_RandomClass(1)->Count(), 2);
}

TEST_F(InfoRandomTest, SelectionDrawsSeedPlusOneTimes) {
  const int32_t a = NewMonster(7001, 500);
  const int32_t b = NewMonster(7002, 600);
  const int32_t c = NewMonster(7003, 700);
  // Editor number 32000 keeps this type out of class 4, which stays empty.
  const int32_t lonely = NewMonster(32000, 5000);
  Info_InitRandom();
  const int32_t members[] = {a, b, c};
  for (int32_t seed : {0, 1, 7}) {
    RandomSeed = seed;
    M_ResetRandom();
    uint8_t draw = 0;
    // Seed 7 takes eight draws and the last one picks: a draw of 7 gives 7 % 3 = 1, so b. The draw
    // after it is kept to show that the selection took exactly that many.
    for (int32_t i = 0; i <= seed; ++i) draw = P_ExtRandom();
    const uint8_t next = P_ExtRandom();
    M_ResetRandom();
    EXPECT_EQ(Info_SelectRandomMonster(b), members[draw % 3]) << seed;
    EXPECT_EQ(P_ExtRandom(), next) << seed;
  }
  // An empty class keeps the type and draws all the same.
  RandomSeed = 2;
  M_ResetRandom();
  EXPECT_EQ(Info_SelectRandomMonster(lonely), lonely);
  uint8_t expected = 0;
  M_ResetRandom();
  // Seed 2 makes three draws in the selection; the fourth is the one read after it.
  for (int32_t i = 0; i < 4; ++i) expected = P_ExtRandom();
  M_ResetRandom();
  Info_SelectRandomMonster(lonely);
  EXPECT_EQ(P_ExtRandom(), expected);
  // RandomSeed is global and would carry the 2 into later cases.
  RandomSeed = 0;
}

TEST_F(InfoRandomTest, SelectionWithoutClassesKeepsTheType) {
  EXPECT_EQ(Info_SelectRandomMonster(MT_TROOP), MT_TROOP);
  EXPECT_EQ(Info_SelectRandomMonster(-1), -1);
}

}  // namespace
