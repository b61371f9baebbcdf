// Platforms over a strip of rooms: the lift (sector 1, floor 64, ceiling
// 192, tag 1) between floors 0 and 128.
#include <gtest/gtest.h>

#include <vector>

#include "Base/m_random.h"
#include "strip_mover_fixture.h"
#include "world/p_floor.h"
#include "world/p_movers.h"
#include "world/p_plats.h"

namespace {

// Puts platforms on the middle of three rooms, whose neighbours lie lower and higher, so the two
// travel targets differ. The tests start a platform through a tagged line, find its record in the
// lift's floordata, advance tics and compare height, status and sounds. Sounds() hands over what
// was heard since the last call, so an unread sound turns up in the next check.
class Platforms : public TStripMoverTest {
 protected:
  std::vector<TStripRoom> Rooms() override { return {{256, 0, 192}, {512, 64, 192}, {768, 128, 192}}; }
  void SetUp() override {
    TStripMoverTest::SetUp();
    lift = &Sectors[1];
    lift->Tag = 1;
    Sectors[0].FloorPicture = 1;
    lift->FloorPicture = 0;
  }
  // The cast holds only while a platform owns the floor. Tests that park the address of an int in
  // floordata must not use this until they have cleared it.
  plat_t* Lift() const { return static_cast<plat_t*>(lift->floordata); }
  static int32_t Listed() {
    int32_t n = 0;
    for (const plat_t* p : activeplats) n += p ? 1 : 0;
    return n;
  }

  sector_t* lift = nullptr;
};

TEST_F(Platforms, APerpetualLiftStartsOneWayByChanceAndResumesItWhenRestarted) {
  for (uint8_t draw : {0, 1}) {
    SCOPED_TRACE(int(draw));
    // The second pass needs an empty list, a free floor and the height of 64 again, since the
    // first pass leaves the floor at 68.
    P_ClearActivePlats();
    lift->floordata = nullptr;
    lift->FloorHeight = 64 * U;
    // Moves the random sequence to where the next draw gives the wanted direction: 0 starts
    // upward, 1 downward.
    AdvanceTo(P_Random, draw == 0 ? 2 : 3);
    const int32_t index = P_RandomIndex();
    ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_PERPETUALRAISE, 0));
    EXPECT_EQ(P_RandomIndex(), (index + 1) & 255) << "one draw";
    plat_t* p = Lift();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(activeplats[0], p);
    EXPECT_EQ(p->speed, U);
    EXPECT_EQ(p->low, 0);
    EXPECT_EQ(p->high, 128 * U);
    EXPECT_EQ(p->wait, 105);
    EXPECT_EQ(p->status, draw);
    EXPECT_EQ(p->tag, 1);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTART});
    Run(3);
    const fixed_t height = lift->FloorHeight;
    EXPECT_EQ(height, (draw == 0 ? 67 : 61) * U);
    ASSERT_TRUE(P_StopPlatforms(TagLine(1)));
    EXPECT_EQ(p->status, PLAT_INSTASIS);
    // Stopping saves the direction in oldstatus, and the restart below takes it from there.
    EXPECT_EQ(p->oldstatus, draw);
    EXPECT_EQ(p->thinker.function, P_PlatformStopped);
    EXPECT_FALSE(P_StopPlatforms(TagLine(1))) << "already stopped";
    Run(10);
    EXPECT_EQ(lift->FloorHeight, height);
    EXPECT_FALSE(P_StartPlatforms(TagLine(1), PLAT_PERPETUALRAISE, 0)) << "restarting starts nothing new";
    EXPECT_EQ(p->status, draw);
    EXPECT_EQ(p->thinker.function, P_PlatformThink);
    Run(1);
    EXPECT_EQ(lift->FloorHeight, height + (draw == 0 ? U : -U));
    P_RemoveActivePlat(p);
  }
}

TEST_F(Platforms, DownWaitUpStayLiftsGoDownWaitComeBackAndEnd) {
  struct lift_t {
    int32_t kind;
    fixed_t speed;
    int32_t downarrival, endrun;
  };
  // Down 64 units, 105 tics at the bottom, up 64 units.
  const lift_t kinds[] = {{PLAT_DOWNWAITUPSTAY, 4 * U, 17, 17 + 105 + 17}, {PLAT_BLAZEDWUS, 8 * U, 9, 9 + 105 + 9}};
  // 64 units at 4 per tic are 16 steps, and one more tic notices the arrival, which makes 17; at 8
  // per tic it is 8 + 1 = 9. The whole run is 17 + 105 + 17 = 139 tics, or 9 + 105 + 9 = 123.
  for (const lift_t& k : kinds) {
    SCOPED_TRACE(k.kind);
    ASSERT_TRUE(P_StartPlatforms(TagLine(1), k.kind, 0));
    plat_t* p = Lift();
    EXPECT_EQ(p->speed, k.speed);
    EXPECT_EQ(p->low, 0);
    EXPECT_EQ(p->high, 64 * U);
    EXPECT_EQ(p->status, PLAT_DOWN);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTART});
    // One tic before the arrival the floor already stands at 0, but the new status and the stop
    // sound come with the next tic.
    Run(k.downarrival - 1);
    EXPECT_EQ(lift->FloorHeight, 0);
    EXPECT_TRUE(Sounds().empty());
    Run(1);
    EXPECT_EQ(p->status, PLAT_WAITING);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTOP});
    Run(104);
    EXPECT_TRUE(Sounds().empty());
    Run(1);
    EXPECT_EQ(p->status, PLAT_UP);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTART});
    EXPECT_EQ(RunUntilFree(lift, false, 100), k.endrun - k.downarrival - 105);
    EXPECT_EQ(lift->FloorHeight, 64 * U);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTOP});
    EXPECT_EQ(Listed(), 0);
  }
}

TEST_F(Platforms, ALiftBlockedOnItsWayUpTurnsDownAtOnce) {
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_DOWNWAITUPSTAY, 0));
  plat_t* p = Lift();
  // The lift is now about to rise from floor 0, where a thing 150 units high still fits under the
  // ceiling of 192.
  Run(17 + 105);
  Target(384 * U, 150 * U, 0, MF_SHOOTABLE | MF_SOLID);
  Sounds();
  int32_t turned = 0;
  for (int32_t run = 1; run <= 20 && !turned; run++) {
    Run(1);
    if (p->status == PLAT_DOWN) turned = run;
  }
  EXPECT_EQ(turned, 11) << "the 11th step up would lift the thing into the ceiling";
  // Ten steps of 4 reach 40 and leave 152 units of room; at 44 only 148 would be left for the 150
  // of the thing, so the floor keeps its height.
  EXPECT_EQ(lift->FloorHeight, 40 * U);
  EXPECT_EQ(p->count, 105);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTART});
}

TEST_F(Platforms, RaisingLiftsTakeTheFrontFloorAndEndAtTheTop) {
  lift->Special = 9;
  lift->reserved0 = 3;
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_RAISEANDCHANGE, 24));
  plat_t* p = Lift();
  EXPECT_EQ(lift->FloorPicture, 1);
  EXPECT_EQ(p->speed, U / 2);
  // The last argument is the rise in units: 64 + 24 = 88. At half a unit per tic that takes 48
  // steps and one ending tic, the 49 expected below.
  EXPECT_EQ(p->high, 88 * U);
  EXPECT_EQ(p->wait, 0);
  EXPECT_EQ(p->status, PLAT_UP);
  EXPECT_EQ(lift->Special, 9);
  EXPECT_EQ(RunUntilFree(lift, false, 100), 49);
  EXPECT_EQ(lift->FloorHeight, 88 * U);
  // The start, then every 8th tic of the level from 0 to 48, then the stop.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{SOUND_STNMOV, SOUND_STNMOV, SOUND_STNMOV, SOUND_STNMOV, SOUND_STNMOV,
                                            SOUND_STNMOV, SOUND_STNMOV, SOUND_STNMOV, SOUND_PSTOP}));

  lift->FloorPicture = 0;
  lift->FloorHeight = 64 * U;
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_RAISETONEARESTANDCHANGE, 0));
  EXPECT_EQ(Lift()->high, 128 * U);
  EXPECT_EQ(lift->FloorPicture, 1);
  EXPECT_EQ(lift->Special, 0);
  EXPECT_EQ(lift->reserved0, 0);
  EXPECT_EQ(RunUntilFree(lift, false, 200), 129);
}

TEST_F(Platforms, AToggleJumpsToTheCeilingStopsAndGoesBackWhenStartedAgain) {
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_TOGGLEUPDN, 0));
  plat_t* p = Lift();
  EXPECT_TRUE(p->crush);
  // For a toggle low holds the ceiling height and high the starting floor, so the status PLAT_DOWN
  // carries the floor up to 192.
  EXPECT_EQ(p->low, 192 * U);
  EXPECT_EQ(p->high, 64 * U);
  EXPECT_EQ(p->status, PLAT_DOWN);
  EXPECT_TRUE(Sounds().empty());
  Run(1);
  EXPECT_EQ(lift->FloorHeight, 192 * U);
  EXPECT_EQ(p->status, PLAT_INSTASIS);
  EXPECT_EQ(p->oldstatus, PLAT_DOWN);
  Run(5);
  EXPECT_EQ(lift->FloorHeight, 192 * U);
  EXPECT_TRUE(P_StartPlatforms(TagLine(1), PLAT_TOGGLEUPDN, 0));
  EXPECT_EQ(Lift(), p);
  // The restart takes the opposite of oldstatus, where a perpetual lift goes on in the same
  // direction.
  EXPECT_EQ(p->status, PLAT_UP);
  Run(1);
  EXPECT_EQ(lift->FloorHeight, 64 * U);
  EXPECT_EQ(p->status, PLAT_INSTASIS);
  EXPECT_EQ(p->oldstatus, PLAT_UP);
  EXPECT_TRUE(P_StartPlatforms(TagLine(1), PLAT_TOGGLEUPDN, 0));
  EXPECT_EQ(p->status, PLAT_DOWN);
  EXPECT_TRUE(P_StartPlatforms(TagLine(7), PLAT_TOGGLEUPDN, 0)) << "a toggle line answers true with nothing tagged";
}

TEST_F(Platforms, BusyFloorsAreSkippedAndTheListHoldsFiveHundredAndTwelve) {
  int32_t busy = 0;
  lift->floordata = &busy;
  EXPECT_FALSE(P_StartPlatforms(TagLine(1), PLAT_DOWNWAITUPSTAY, 0));
  EXPECT_EQ(lift->floordata, &busy);
  lift->floordata = nullptr;

  std::vector<plat_t> plats(MAXPLATS + 1);
  for (int32_t i = 0; i < MAXPLATS; i++) P_AddActivePlat(&plats[static_cast<size_t>(i)]);
  EXPECT_EQ(FatalText([&] { P_AddActivePlat(&plats[MAXPLATS]); }), "P_AddActivePlat(): no more plats!");
  // Drops the pointers into plats before that vector is destroyed.
  P_ClearActivePlats();
  plat_t stray{};
  stray.sector = lift;
  EXPECT_EQ(FatalText([&] { P_RemoveActivePlat(&stray); }), "P_RemoveActivePlat(): can't find plat!");
}

TEST_F(Platforms, RemovingAListedPlatformFreesItsSlotFloorAndThinker) {
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_PERPETUALRAISE, 0));
  plat_t* p = Lift();
  P_RemoveActivePlat(p);
  EXPECT_EQ(lift->floordata, nullptr);
  EXPECT_EQ(activeplats[0], nullptr);
  EXPECT_EQ(p->thinker.function, P_ThinkerRemovedMark);
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_PERPETUALRAISE, 0));
  EXPECT_EQ(activeplats[0], Lift()) << "the first empty slot";
}

TEST_F(Platforms, ARemovedPlatformLeavesTheFloorSlotOfAnotherMover) {
  ASSERT_TRUE(P_StartPlatforms(TagLine(1), PLAT_PERPETUALRAISE, 0));
  plat_t* p = Lift();
  int32_t other = 0;
  // Another mover takes the floor over while the platform is still listed, so removal may clear
  // floordata only when it still points to the platform itself.
  lift->floordata = &other;
  P_RemoveActivePlat(p);
  EXPECT_EQ(lift->floordata, &other);
  lift->floordata = nullptr;
}

}  // namespace
