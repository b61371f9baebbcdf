/*
 * Runs small logging thinkers and map objects through the thinker ring and checks the order of the
 * walk and the moment a removed block is freed. P_RemoveThinker marks a thinker, and P_RunThinkers
 * unlinks and frees it when the walk next reaches it. Each test thinker appends its letter to a
 * shared log, which is cleared before each test, and may remove or spawn others while the walk is
 * under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "thinker_fixture.h"

namespace {

// A thinker that writes its name when it runs and may act on others.
struct testthinker_t {
  // Must stay the first member, since TestThink casts the ring's thinker_t pointer back to the
  // whole struct.
  thinker_t thinker;
  char name;
  testthinker_t* removes;  // removed by this one when it runs
  bool spawns;             // adds thinker 'E' when it runs
};

std::string runlog;

void TestThink(thinker_t* t);

testthinker_t* NewTestThinker(char name, thinkfunc_t function = TestThink) {
  // A zone block, so that the walk can free it and Z_BlockCount shows when it did.
  auto* t = static_cast<testthinker_t*>(Z_Malloc(sizeof(testthinker_t), ZONE_LEVEL, nullptr));
  *t = {{nullptr, nullptr, function}, name, nullptr, false};
  P_AddThinker(&t->thinker);
  return t;
}

void TestThink(thinker_t* t) {
  auto* self = reinterpret_cast<testthinker_t*>(t);
  runlog += self->name;
  if (self->removes) P_RemoveThinker(&self->removes->thinker);
  if (self->spawns) NewTestThinker('E');
}

class Thinkers : public TThinkerTest {
 protected:
  void SetUp() override {
    TThinkerTest::SetUp();
    runlog.clear();
  }
};

TEST_F(Thinkers, RemovalAheadIsFreedInTheSameWalkBehindInTheNext) {
  testthinker_t* a = NewTestThinker('A');
  testthinker_t* b = NewTestThinker('B');
  testthinker_t* c = NewTestThinker('C');
  testthinker_t* d = NewTestThinker('D');
  // C lies ahead of A in the ring and B behind D, so one walk meets both cases.
  a->removes = c;
  d->removes = b;
  const int32_t blocks = Z_BlockCount();

  P_RunThinkers();
  EXPECT_EQ(runlog, "ABD");
  EXPECT_EQ(Z_BlockCount(), blocks - 1);  // C went when the walk reached it
  EXPECT_EQ(Ring(), (std::vector<thinker_t*>{&a->thinker, &b->thinker, &d->thinker}));
  EXPECT_EQ(b->thinker.function, P_ThinkerRemovedMark);

  // C is freed by now and B goes early in the next walk, so A and D must not touch them again.
  a->removes = d->removes = nullptr;
  runlog.clear();
  P_RunThinkers();
  EXPECT_EQ(runlog, "AD");
  EXPECT_EQ(Z_BlockCount(), blocks - 2);
  EXPECT_EQ(Ring(), (std::vector<thinker_t*>{&a->thinker, &d->thinker}));
  EXPECT_EQ(ThinkerRing.prev, &d->thinker);
}

TEST_F(Thinkers, SpawnedThinkersRunInTheSameWalkAndNilStays) {
  NewTestThinker('A');
  NewTestThinker('B')->spawns = true;
  testthinker_t* idle = NewTestThinker('N', nullptr);
  NewTestThinker('D');
  P_RunThinkers();
  // E joins at the end of the ring and so runs after D; N has no function, logs nothing and stays
  // linked at index 2.
  EXPECT_EQ(runlog, "ABDE");
  ASSERT_EQ(Ring().size(), 5u);
  EXPECT_EQ(Ring()[2], &idle->thinker);
  EXPECT_EQ(Ring()[4]->function, TestThink);
}

TEST_F(Thinkers, RemovingTheRunningThinkerKeepsTheWalkGoing) {
  testthinker_t* a = NewTestThinker('A');
  a->removes = a;
  NewTestThinker('B');
  P_RunThinkers();
  EXPECT_EQ(runlog, "AB");
  runlog.clear();
  P_RunThinkers();
  // A was only marked while it ran, so this second walk drops it and leaves B.
  EXPECT_EQ(runlog, "B");
  EXPECT_EQ(Ring().size(), 1u);
}

TEST_F(Thinkers, MapObjectsEnterAndLeaveTheKeyIndexWithTheRing) {
  mobj_t* mo = NewMobj();
  testthinker_t* other = NewTestThinker('X');
  EXPECT_EQ(MobjList->FindMobjFromKey(mo->key), mo);
  EXPECT_EQ(P_FindMobjFromKey(mo->key), mo);
  EXPECT_EQ(MobjList->Bucket(mo->key).Count(), 1);

  P_RemoveThinker(&mo->thinker);
  EXPECT_EQ(mo->thinker.function, P_ThinkerRemovedMark);
  EXPECT_EQ(MobjList->FindMobjFromKey(mo->key), nullptr);  // at once, not at the walk
  EXPECT_EQ(P_FindMobjFromKey(mo->key), nullptr);
  EXPECT_EQ(Ring().size(), 2u);  // still linked until the walk

  P_RemoveThinker(&other->thinker);
  // Counted after both removals, so the drop by two below comes from the walk alone.
  const int32_t blocks = Z_BlockCount();
  P_RunThinkers();
  EXPECT_EQ(Z_BlockCount(), blocks - 2);
  EXPECT_TRUE(Ring().empty());
}

TEST_F(Thinkers, InitEmptiesRingAndIndexWithoutFreeing) {
  mobj_t* mo = NewMobj();
  NewTestThinker('A');
  const int32_t blocks = Z_BlockCount();
  P_InitThinkers();
  EXPECT_EQ(Z_BlockCount(), blocks);
  EXPECT_EQ(ThinkerRing.next, &ThinkerRing);
  EXPECT_EQ(ThinkerRing.prev, &ThinkerRing);
  // The block was not freed, so its key can still be read here.
  EXPECT_EQ(MobjList->FindMobjFromKey(mo->key), nullptr);
  EXPECT_EQ(MobjList->Bucket(mo->key).Count(), 0);
}

TEST_F(Thinkers, FrozenOnlyPlayerMapObjectsThink) {
  mobj_t* ship = NewMobj();
  // The player pointer is what sets this object apart from the otherwise equal monster.
  ship->player = &players[0];
  mobj_t* monster = NewMobj();
  testthinker_t* mover = NewTestThinker('M');
  EXPECT_TRUE(P_ThinksWhileFrozen(&ship->thinker));
  EXPECT_FALSE(P_ThinksWhileFrozen(&monster->thinker));
  EXPECT_FALSE(P_ThinksWhileFrozen(&mover->thinker));

  gamefreezed = 1;
  P_RunThinkers();
  EXPECT_EQ(runlog, "");
  gamefreezed = 0;
  P_RunThinkers();
  EXPECT_EQ(runlog, "M");
}

}  // namespace
