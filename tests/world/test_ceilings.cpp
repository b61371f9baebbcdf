/*
 * Starts ceiling movers through a tagged line, runs the thinkers and compares heights, directions,
 * sounds and bookkeeping. A started mover hangs on the sector's ceilingdata and also takes a slot
 * in activeceilings; one that arrives gives up both. Crushers turn at each end instead, and can be
 * stopped and woken again. Because the two references are released separately, the tests check
 * each of them, also when the slots are full or the plane belongs to another mover.
 */
#include <gtest/gtest.h>

#include "mover_fixture.h"
#include "support/test_support.h"
#include "world/p_ceilings.h"
#include "world/p_movers.h"

namespace {

using CeilingMovers = TMoverTest;

TEST_F(CeilingMovers, EachKindSetsItsHeightsSpeedAndCrush) {
  // A zero in top or ends means there is nothing to compare: bottom is checked only for movers
  // going down, and a zero ends marks a crusher that never finishes.
  struct kind_t {
    int32_t kind;
    int32_t dir;
    fixed_t bottom, top, speed;
    bool crush;
    fixed_t ends;  // where the ceiling stands after 200 tics
  };
  // Kind 3 has its bottom at 64 but ends at 80, the height kind 0 descends to, so the target
  // height is not always reached.
  const kind_t kinds[] = {
      {0, -1, 80 * U, 0, U, false, 80 * U},       {1, 1, 0, 200 * U, U, false, 200 * U},
      {2, -1, 96 * U, 0, U, false, 96 * U},       {3, -1, 64 * U, 0, U, false, 80 * U},
      {4, -1, 88 * U, 0, U, false, 88 * U},       {5, -1, 88 * U, 160 * U, U, true, 0},
      {6, -1, 88 * U, 160 * U, 2 * U, true, 0},   {7, -1, 88 * U, 160 * U, U, true, 0},
  };
  for (const kind_t& k : kinds) {
    // Each kind starts from 160, since the one before left the ceiling somewhere else.
    S->CeilingHeight = 160 * U;
    ASSERT_TRUE(P_StartCeilingMovers(&tagline, k.kind)) << k.kind;
    const auto* mover = static_cast<const ceiling_t*>(S->ceilingdata);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->direction, k.dir) << k.kind;
    if (k.dir < 0) EXPECT_EQ(mover->bottomheight, k.bottom) << k.kind;
    if (k.top) EXPECT_EQ(mover->topheight, k.top) << k.kind;
    EXPECT_EQ(mover->speed, k.speed) << k.kind;
    EXPECT_EQ(mover->crush, k.crush) << k.kind;
    EXPECT_EQ(mover->tag, 1);
    EXPECT_EQ(activeceilings[0], mover);
    // The longest way is 96 units at 1 unit a tic, so 200 tics let every mover with an end reach
    // it.
    Run(200);
    if (k.ends) {
      EXPECT_EQ(S->CeilingHeight, k.ends) << k.kind;
      EXPECT_EQ(S->ceilingdata, nullptr) << k.kind;
      EXPECT_EQ(activeceilings[0], nullptr) << k.kind;
    } else {
      EXPECT_EQ(S->ceilingdata, mover) << k.kind;  // crushers go on
      // A crusher would hold the plane and its slot, and the next kind could not start, so it is
      // taken out by hand.
      P_RemoveActiveCeiling(const_cast<ceiling_t*>(mover));
    }
  }
  EXPECT_FALSE(P_StartCeilingMovers(&tagline, CEILING_GENERIC));
}

// Ceiling heights of a crusher tic by tic, and the sounds heard.
std::vector<fixed_t> Track(sector_t* s, int32_t tics) {
  std::vector<fixed_t> heights;
  for (int32_t i = 0; i < tics; i++) {
    P_RunThinkers();
    // The moving sound is timed by leveltime, so it has to advance with the thinkers.
    leveltime++;
    heights.push_back(s->CeilingHeight);
  }
  return heights;
}

TEST_F(CeilingMovers, CrushersTurnAtBothEnds) {
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_FASTCRUSHANDRAISE));
  const std::vector<fixed_t> h = Track(S, 80);
  EXPECT_EQ(h[35], 88 * U);  // 72 units at 2, level with the bottom
  EXPECT_EQ(h[36], 88 * U);  // past it: turns
  EXPECT_EQ(h[37], 90 * U);
  // The way up takes 36 tics and reaches 160 at h[72]. The tic at h[73] only turns, and h[74] is
  // the first step down.
  EXPECT_EQ(h[73], 160 * U);
  EXPECT_EQ(h[74], 158 * U);
  EXPECT_EQ(Heard(SOUND_PSTOP), 0);
  // One sound every eighth tic makes 10 in 80 tics.
  EXPECT_EQ(Heard(SOUND_STNMOV), 10);
}

TEST_F(CeilingMovers, TheSilentCrusherStopsAudiblyAtEachTurn) {
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_SILENTCRUSHANDRAISE));
  Track(S, 150);
  EXPECT_EQ(Heard(SOUND_STNMOV), 0);
  // At 1 unit a tic the 72 units take 72 tics and the turn one more, so the turns fall on tics 73
  // and 146, both within the 150.
  EXPECT_EQ(Heard(SOUND_PSTOP), 2);
}

TEST_F(CeilingMovers, GenericCrushersTakeTheirOldSpeedBackAtTheBottom) {
  ceiling_t* mover = P_NewSpecialThinker<ceiling_t>(P_CeilingMoverThink);
  mover->sector = S;
  S->ceilingdata = mover;
  mover->type = CEILING_GENERICCRUSHER;
  mover->direction = -1;
  mover->bottomheight = 150 * U;
  mover->topheight = 160 * U;
  mover->speed = U / 8;  // slowed by a crush
  mover->oldspeed = 2 * U;
  mover->crush = true;
  // Ten units at an eighth of a unit take 80 tics. The 81st tic finds the bottom, turns the mover
  // and restores the speed.
  Track(S, 81);
  EXPECT_EQ(mover->direction, 1);
  EXPECT_EQ(mover->speed, 2 * U);
}

TEST_F(CeilingMovers, StoppedCrushersResumeTheirDirection) {
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_CRUSHANDRAISE));
  Track(S, 10);
  auto* mover = static_cast<ceiling_t*>(S->ceilingdata);
  ASSERT_TRUE(P_StopCeilingMovers(&tagline));
  // A crusher already stopped is not stopped twice; otherwise olddirection would be overwritten
  // with 0 and the way back lost.
  EXPECT_FALSE(P_StopCeilingMovers(&tagline));
  EXPECT_EQ(mover->direction, 0);
  EXPECT_EQ(mover->olddirection, -1);
  EXPECT_EQ(mover->thinker.function, P_CeilingMoverStopped);
  Track(S, 10);
  EXPECT_EQ(S->CeilingHeight, 150 * U);
  // Starting the crusher special again wakes the stopped one and starts
  // nothing new, the sector's ceiling being taken.
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_CRUSHANDRAISE));
  EXPECT_EQ(S->ceilingdata, mover);
  EXPECT_EQ(mover->direction, -1);
  EXPECT_EQ(activeceilings[1], nullptr);
  Track(S, 1);
  EXPECT_EQ(S->CeilingHeight, 149 * U);
}

TEST_F(CeilingMovers, AnEndingMoverLeavesTheSlotOfAnotherMover) {
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_LOWERANDCRUSH));
  ceiling_t other{};
  S->ceilingdata = &other;  // a second mover took the plane
  // The mover needs 72 tics to reach 88. On ending it frees its own slot, but may clear
  // ceilingdata only while that still points to itself.
  Track(S, 100);
  EXPECT_EQ(activeceilings[0], nullptr);
  EXPECT_EQ(S->ceilingdata, &other);
}

TEST_F(CeilingMovers, TheThirtyFirstRunsUnlistedAndEndsAlone) {
  TCapturePrint print;
  // The slots' own addresses serve as 30 different non-null entries. They are not movers, so the
  // table is cleared at the end.
  for (int32_t i = 0; i < MAXCEILINGS; i++) P_AddActiveCeiling(reinterpret_cast<ceiling_t*>(&activeceilings[i]));
  EXPECT_EQ(print.Text(), "");
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_LOWERANDCRUSH));
  EXPECT_EQ(print.Text(), "I_Warning: P_AddActiveCeiling(): Can not add ceiling, limit 30 reached\r\n");
  Track(S, 100);
  EXPECT_EQ(S->CeilingHeight, 88 * U);
  EXPECT_EQ(S->ceilingdata, nullptr);
  // The finished mover leaves the thinker ring one run later.
  Track(S, 1);
  EXPECT_TRUE(Ring().empty());
  P_ClearActiveCeilings();
}

}  // namespace
