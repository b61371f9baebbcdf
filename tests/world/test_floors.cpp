/*
 * Moves sector planes and checks heights, pictures, specials and sounds after a known number of
 * tics, from one plane step up to chains of sectors moving together. Most cases start a mover
 * through a line, read its destination and speed back from the sector's floordata, then run tics
 * until it arrives. A filled floordata slot turns a second start away, so cases that reuse a
 * sector empty the slot or let the mover finish first. A mover that arrives gives up its slot at
 * once but stays in the ring until the next walk. Stairs and donuts need particular neighbours and
 * build small sector graphs of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mover_fixture.h"
#include "sector_graph.h"
#include "world/p_floor.h"
#include "world/p_movers.h"

namespace {


using PlaneMover = TMoverTest;

TEST_F(PlaneMover, ClampsToTheOtherPlaneAndAnswersArrivalOrMovement) {
  struct move_t {
    const char* what;
    fixed_t speed, dest;
    int32_t dir, which;
    // Arrival is answered when the step would pass the destination or the other plane, and the
    // height is then set to that limit. Down 8 from 80 gives 72, which is past 76, so the floor
    // stops at 76.
    planeresult_t result;
    fixed_t floor, ceiling;
  };
  const move_t moves[] = {
      {"floor down a step", 8 * U, 0, -1, PLANE_FLOOR, PLANE_MOVED, 72 * U, 160 * U},
      {"floor down past", 8 * U, 76 * U, -1, PLANE_FLOOR, PLANE_PASTDEST, 76 * U, 160 * U},
      {"floor up a step", 8 * U, 120 * U, 1, PLANE_FLOOR, PLANE_MOVED, 88 * U, 160 * U},
      {"floor up above the ceiling", 100 * U, 500 * U, 1, PLANE_FLOOR, PLANE_PASTDEST, 160 * U, 160 * U},
      {"ceiling down below the floor", 100 * U, 0, -1, PLANE_CEILING, PLANE_PASTDEST, 80 * U, 80 * U},
      {"ceiling down a step", 8 * U, 100 * U, -1, PLANE_CEILING, PLANE_MOVED, 80 * U, 152 * U},
      {"ceiling up past", 8 * U, 164 * U, 1, PLANE_CEILING, PLANE_PASTDEST, 80 * U, 164 * U},
      {"ceiling up a step", 8 * U, 200 * U, 1, PLANE_CEILING, PLANE_MOVED, 80 * U, 168 * U},
      {"no direction", 8 * U, 0, 0, PLANE_FLOOR, PLANE_MOVED, 80 * U, 160 * U},
  };
  for (const move_t& m : moves) {
    S->FloorHeight = 80 * U;
    S->CeilingHeight = 160 * U;
    EXPECT_EQ(P_MoveSectorPlane(S, m.speed, m.dest, m.dir, m.which, false), m.result) << m.what;
    EXPECT_EQ(S->FloorHeight, m.floor) << m.what;
    EXPECT_EQ(S->CeilingHeight, m.ceiling) << m.what;
  }
}

using FloorMovers = TMoverTest;

TEST_F(FloorMovers, EachKindHeadsForItsDestination) {
  struct kind_t {
    int32_t kind;
    fixed_t dest, speed;
    int32_t dir;
    bool crush;
  };
  // The floor starts at 80. Kind 8 adds 24 for 104, and kind 16 adds 512 for 592, far above the
  // ceiling: the destination is not clamped at the start, only while moving.
  const kind_t kinds[] = {
      {0, 64 * U, U, -1, false},      {1, -32 * U, U, -1, false},  {2, 72 * U, 4 * U, -1, false},
      {3, 96 * U, U, 1, false},       {4, 80 * U, U, 1, false},    {5, 64 * U, U, -1, false},
      {8, 104 * U, U, 1, false},      {10, 104 * U, U, 1, false},  {11, 112 * U, 4 * U, 1, false},
      {13, 88 * U, U, 1, true},       {14, 80 * U, 4 * U, 1, false}, {16, 592 * U, U, 1, false},
  };
  for (const kind_t& k : kinds) {
    // The mover of the kind before still holds the slot and would refuse this start. No tic runs
    // in between, so the floor is still at 80.
    S->floordata = nullptr;
    ASSERT_TRUE(P_StartFloorMovers(&tagline, k.kind)) << k.kind;
    const auto* mover = static_cast<const floormove_t*>(S->floordata);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->floordestheight, k.dest) << k.kind;
    EXPECT_EQ(mover->speed, k.speed) << k.kind;
    EXPECT_EQ(mover->direction, k.dir) << k.kind;
    EXPECT_EQ(mover->crush, k.crush) << k.kind;
  }
  // With the slot free, the two refusals can come only from the kind itself.
  S->floordata = nullptr;
  EXPECT_FALSE(P_StartFloorMovers(&tagline, FLOOR_DONUTRAISE));
  EXPECT_FALSE(P_StartFloorMovers(&tagline, 40));
}

TEST_F(FloorMovers, ABusyFloorStartsNothing) {
  ASSERT_TRUE(P_StartFloorMovers(&tagline, 1));
  EXPECT_FALSE(P_StartFloorMovers(&tagline, 3));
  EXPECT_EQ(static_cast<const floormove_t*>(S->floordata)->type, 1);
}

TEST_F(FloorMovers, DownKindsAboveTheFloorJumpThereOnTheFirstTic) {
  // Both kinds move down, yet their destinations lie 24 and 32 above the floor. One step down from
  // 80 is already below 104, which counts as past it, so the floor is set straight to 104.
  for (int32_t kind : {6, 7}) {
    S->FloorHeight = 80 * U;
    ASSERT_TRUE(P_StartFloorMovers(&tagline, kind));
    Run(1);
    EXPECT_EQ(S->FloorHeight, (kind == 6 ? 104 : 112) * U) << kind;
    EXPECT_EQ(S->floordata, nullptr) << kind;
  }
}

TEST_F(FloorMovers, TheRaiseOf512StopsAtTheCeiling) {
  // The destination of 592 is never reached. After 80 tics at one unit the floor is level with the
  // ceiling at 160, and the next step is clamped there and counts as arrival.
  ASSERT_TRUE(P_StartFloorMovers(&tagline, 16));
  Run(100);
  EXPECT_EQ(S->FloorHeight, 160 * U);
  EXPECT_EQ(S->floordata, nullptr);
}

TEST_F(FloorMovers, MovingSoundEveryEighthTicAndStopSoundOnArrival) {
  ASSERT_TRUE(P_StartFloorMovers(&tagline, 5));  // 16 units at 1
  Run(16);
  EXPECT_EQ(S->FloorHeight, 64 * U);
  EXPECT_NE(S->floordata, nullptr);  // level with the destination, not past it
  EXPECT_EQ(Heard(SOUND_STNMOV), 2);  // tics 0 and 8
  Run(1);
  EXPECT_EQ(S->floordata, nullptr);
  // The seventeenth tic is tic 16, again a multiple of eight, so a last moving sound comes before
  // the stop sound: three and one make the four below.
  EXPECT_EQ(Heard(SOUND_STNMOV), 3);
  ASSERT_EQ(moversounds.size(), 4u);
  EXPECT_EQ(moversounds.back(), std::make_pair(static_cast<const void*>(&S->soundorg), SOUND_PSTOP));
  EXPECT_EQ(Ring().size(), 1u);  // removed, freed on the next walk
  Run(1);
  EXPECT_TRUE(Ring().empty());
}

TEST_F(FloorMovers, LowerAndChangeTakesTheModelsPictureAndSpecialOnArrival) {
  A->FloorPicture = 7;
  A->Special = 9;
  S->FloorPicture = 3;
  S->Special = 4;
  ASSERT_TRUE(P_StartFloorMovers(&tagline, FLOOR_LOWERANDCHANGE));
  Run(120);
  EXPECT_EQ(S->FloorHeight, -32 * U);
  EXPECT_EQ(S->FloorPicture, 7);
  EXPECT_EQ(S->Special, 9);
}

TEST_F(FloorMovers, Raise24AndChangeTakesTheFrontSectorAtOnce) {
  C->FloorPicture = 5;
  C->Special = 6;
  C->reserved0 = 0x1234;
  // No tic is run in this test: picture, special and reserved0 must change with the start, not on
  // arrival.
  ASSERT_TRUE(P_StartFloorMovers(&tagline, FLOOR_RAISE24ANDCHANGE));
  EXPECT_EQ(S->FloorPicture, 5);
  EXPECT_EQ(S->Special, 6);
  EXPECT_EQ(S->reserved0, 0x1234);
}

TEST_F(FloorMovers, GeneralisedKindsChangeOnArrivalInEitherDirection) {
  struct change_t {
    uint8_t kind;
    int32_t dir;
    int16_t picture, special, reserved;
  };
  const change_t changes[] = {
      {FLOOR_GENERICCHANGETEXTURE, 1, 7, 4, 2},
      {FLOOR_GENERICCHANGEZERO, -1, 7, 0, 0},
      {FLOOR_GENERICCHANGE, 1, 7, 9, 11},
      {FLOOR_DONUTRAISE, -1, 3, 4, 2},  // only going up
      {FLOOR_LOWERANDCHANGE, 1, 3, 4, 2},  // only going down
  };
  for (const change_t& c : changes) {
    S->FloorPicture = 3;
    S->Special = 4;
    S->reserved0 = 2;
    // The destination is the present height, so the first step in either direction passes it and
    // the mover arrives within one tic.
    floormove_t* mover = P_NewFloorMover(S, c.kind, c.dir, U, S->FloorHeight, false);
    mover->texture = 7;
    // The values to take on are stored in the mover and copied on arrival, so the zeroing kind has
    // to carry zeros here.
    mover->newspecial = c.kind == FLOOR_GENERICCHANGEZERO ? 0 : 9;
    mover->newreserved = c.kind == FLOOR_GENERICCHANGEZERO ? 0 : 11;
    Run(1);
    EXPECT_EQ(S->FloorPicture, c.picture) << int{c.kind};
    EXPECT_EQ(S->Special, c.special) << int{c.kind};
    EXPECT_EQ(S->reserved0, c.reserved) << int{c.kind};
  }
}

TEST_F(FloorMovers, AnEndingMoverLeavesTheSlotOfAnotherMover) {
  floormove_t* holder = P_NewFloorMover(S, FLOOR_RAISE, 1, U, 200 * U, false);
  P_NewFloorMover(S, FLOOR_LOWER, -1, U, 100 * U, false);  // arrives on its first tic
  // The slot is handed back to the first mover while the second still runs. When the second ends
  // it must clear the slot only if it is the holder, or the first would lose its claim on the
  // floor.
  S->floordata = holder;
  Run(1);
  EXPECT_EQ(S->floordata, holder);
  EXPECT_EQ(Ring().size(), 2u);
}

using Stairs = TMoverTest;

// Sectors 0..4 in a row, each line's front the lower-numbered sector.
std::vector<TGraphLine> Row(int32_t n) {
  std::vector<TGraphLine> lines;
  for (int32_t i = 0; i + 1 < n; i++) lines.push_back({i, i + 1});
  return lines;
}

TEST_F(Stairs, SlowStepsRiseEightUnitsApart) {
  TSectorGraph row({{0, 256 * U, 1, 1}, {}, {}, {}, {}}, Row(5));
  ASSERT_TRUE(P_StartStairs(&tagline, 0));
  for (int32_t i = 0; i < 5; i++) {
    const auto* mover = static_cast<const floormove_t*>(row.sectors[i].floordata);
    ASSERT_NE(mover, nullptr) << i;
    EXPECT_EQ(mover->floordestheight, 8 * (i + 1) * U) << i;
    EXPECT_EQ(mover->speed, U / 4);
    EXPECT_EQ(mover->type, FLOOR_BUILDSTEP);
    EXPECT_FALSE(mover->crush);
  }
  // The top step rises 40 units at a quarter unit a tic, which takes 160 tics and one more to
  // arrive.
  Run(200);
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(row.sectors[i].FloorHeight, 8 * (i + 1) * U) << i;
}

TEST_F(Stairs, FastStepsCrushAndADifferentPictureEndsTheChain) {
  // Fast steps are 16 apart, so the second ends at 32. Sector 2 has another picture and stops the
  // chain, and sector 3 behind it is then not reached.
  TSectorGraph row({{0, 256 * U, 1, 1}, {}, {0, 256 * U, 2}, {}}, Row(4));
  ASSERT_TRUE(P_StartStairs(&tagline, 1));
  const auto* second = static_cast<const floormove_t*>(row.sectors[1].floordata);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->floordestheight, 32 * U);
  EXPECT_EQ(second->speed, 4 * U);
  EXPECT_TRUE(second->crush);
  EXPECT_EQ(row.sectors[2].floordata, nullptr);
  EXPECT_EQ(row.sectors[3].floordata, nullptr);
}

TEST_F(Stairs, ABusyNeighbourCostsAStepAndTheSearchGoesOn) {
  // Sector 0 leads to 1 (busy) and then to 2.
  TSectorGraph fork({{0, 256 * U, 1, 1}, {}, {}}, {{0, 1}, {0, 2}});
  // A non-null pointer is enough to mark the sector busy. It is no mover, so no tic may be run in
  // this test.
  fork.sectors[1].floordata = &fork;
  ASSERT_TRUE(P_StartStairs(&tagline, 0));
  const auto* second = static_cast<const floormove_t*>(fork.sectors[2].floordata);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->floordestheight, 24 * U);  // 16 above the first step
}

TEST_F(Stairs, LocksOfAChainReturnOnlyWhenItsLastStepArrives) {
  for (const std::vector<int32_t>& order : {std::vector<int32_t>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
    TSectorGraph row({{}, {}, {}}, Row(3));
    for (int32_t i = 0; i < 3; i++) {
      // A lock of -2 means still moving, -1 arrived but waiting for the rest, and 0 free. The
      // chain is linked through prevsec and nextsec, with -1 at both ends.
      row.sectors[i].stairlock = -2;
      row.sectors[i].prevsec = i - 1;
      row.sectors[i].nextsec = i == 2 ? -1 : i + 1;
    }
    for (size_t k = 0; k < order.size(); k++) {
      P_NewFloorMover(&row.sectors[order[k]], FLOOR_GENERICSTEP, 1, U, 0, false);
      Run(1);
      for (int32_t i = 0; i < 3; i++) {
        const bool arrived = std::find(order.begin(), order.begin() + static_cast<long>(k) + 1, i) !=
                             order.begin() + static_cast<long>(k) + 1;
        // With the order 2, 0, 1 the locks of sectors 0 to 2 read -2, -2, -1, then -1, -2, -1, and
        // after the third arrival all are 0.
        const int32_t expected = k == 2 ? 0 : arrived ? -1 : -2;
        EXPECT_EQ(row.sectors[i].stairlock, expected) << "after " << k << " sector " << i;
      }
    }
  }
}

using Donut = TMoverTest;

TEST_F(Donut, RingRisesToTheOuterFloorAndThePillarSinks) {
  // Pillar 0 inside ring 1 inside outer 2.
  TSectorGraph donut({{64 * U, 256 * U, 1, 1}, {0, 256 * U, 2}, {32 * U, 256 * U, 9}}, {{1, 0}, {1, 2}});
  donut.sectors[1].Special = 5;
  ASSERT_TRUE(P_StartDonut(&tagline));
  const auto* ring = static_cast<const floormove_t*>(donut.sectors[1].floordata);
  const auto* pillar = static_cast<const floormove_t*>(donut.sectors[0].floordata);
  ASSERT_TRUE(ring && pillar);
  EXPECT_EQ(ring->type, FLOOR_DONUTRAISE);
  EXPECT_EQ(ring->speed, U / 2);
  EXPECT_EQ(pillar->speed, U / 2);
  EXPECT_EQ(pillar->direction, -1);
  // Pillar and ring each travel 32 units at half a unit a tic, 64 tics and one to arrive.
  Run(100);
  EXPECT_EQ(donut.sectors[0].FloorHeight, 32 * U);
  EXPECT_EQ(donut.sectors[1].FloorHeight, 32 * U);
  EXPECT_EQ(donut.sectors[1].FloorPicture, 9);
  EXPECT_EQ(donut.sectors[1].Special, 0);
}

TEST_F(Donut, APillarWhoseFirstLineIsOneSidedStartsNothing) {
  // The pillar's first line has no back sector. The start gives up there, although the next line
  // would lead to the ring.
  TSectorGraph donut({{64 * U, 256 * U, 1, 1}, {}, {}}, {{0, -1}, {1, 0}, {1, 2}});
  EXPECT_FALSE(P_StartDonut(&tagline));
  EXPECT_TRUE(Ring().empty());
}

using FloorTexture = TMoverTest;

TEST_F(FloorTexture, FromTheFrontSectorOrTheLevelNeighbour) {
  C->FloorPicture = 5;
  C->Special = 6;
  C->reserved0 = 7;
  // Mode 0 copies from the line's front sector, mode 1 from a neighbour whose floor is at the same
  // height. Mode 1 answers true even when it finds none.
  EXPECT_TRUE(P_ChangeFloorTexture(&tagline, 0));
  EXPECT_EQ(S->FloorPicture, 5);
  EXPECT_EQ(S->Special, 6);
  EXPECT_EQ(S->reserved0, 7);
  // No neighbour at 80: unchanged.
  EXPECT_TRUE(P_ChangeFloorTexture(&tagline, 1));
  EXPECT_EQ(S->FloorPicture, 5);
  B->FloorHeight = 80 * U;
  B->FloorPicture = 8;
  B->Special = 0;
  B->reserved0 = 1;
  EXPECT_TRUE(P_ChangeFloorTexture(&tagline, 1));
  EXPECT_EQ(S->FloorPicture, 8);
  EXPECT_EQ(S->Special, 0);
  EXPECT_EQ(S->reserved0, 1);
}

using Elevators = TMoverTest;

TEST_F(Elevators, CarryFloorAndCeilingToTheNextFloorUp) {
  S->FloorHeight = 0;
  S->CeilingHeight = 128 * U;
  ASSERT_TRUE(P_StartElevators(&tagline, ELEV_UP));
  EXPECT_EQ(S->floordata, S->ceilingdata);
  EXPECT_FALSE(P_StartElevators(&tagline, ELEV_UP));
  // 16 units in four tics make 4 a tic. As with floors, being level is not yet arrival, so the
  // slots and the stop sound wait for the fifth tic.
  Run(4);
  EXPECT_EQ(S->FloorHeight, 16 * U);
  EXPECT_EQ(S->CeilingHeight, 144 * U);
  EXPECT_EQ(Heard(SOUND_PSTOP), 0);
  Run(1);
  EXPECT_EQ(S->FloorHeight, 16 * U);
  EXPECT_EQ(S->CeilingHeight, 144 * U);
  EXPECT_EQ(S->floordata, nullptr);
  EXPECT_EQ(S->ceilingdata, nullptr);
  EXPECT_EQ(Heard(SOUND_PSTOP), 1);
}

TEST_F(Elevators, DownOrToTheLinesFrontFloor) {
  ASSERT_TRUE(P_StartElevators(&tagline, ELEV_DOWN));
  const auto* down = static_cast<const elevator_t*>(S->floordata);
  EXPECT_EQ(down->direction, -1);
  EXPECT_EQ(down->floordestheight, 64 * U);
  // The ceiling travels as far as the floor: 80 to 64 is 16 down, so 160 becomes 144.
  EXPECT_EQ(down->ceilingdestheight, 144 * U);
  S->floordata = S->ceilingdata = nullptr;
  tagline.FrontSector = B;
  ASSERT_TRUE(P_StartElevators(&tagline, ELEV_CURRENT));
  const auto* current = static_cast<const elevator_t*>(S->floordata);
  EXPECT_EQ(current->direction, -1);
  EXPECT_EQ(current->floordestheight, 16 * U);
}

}  // namespace
