// Floors, ceilings, crushers and elevators meeting a monster that does not
// fit: which plane goes back, which stays, and what the crush costs it.
#include <gtest/gtest.h>

#include <vector>

#include "shot_fixture.h"
#include "world/p_ceilings.h"
#include "world/p_floor.h"
#include "world/p_heightchange.h"
#include "world/p_level.h"
#include "world/p_movers.h"

namespace {

// Room 1 (x 256..512, floor 0, ceiling 128) moves, tagged 1, between a lower
// room 0 (floor -64) and a higher room 2 (floor 64, ceiling 200); the
// monster stands in its middle.
class MoverBlocking : public TShotTest {
 protected:
  std::vector<TStripRoom> Rooms() override { return {{256, -64, 128}, {512, 0, 128}, {768, 64, 200}}; }

  void SetUp() override {
    TShotTest::SetUp();
    P_ClearActiveCeilings();
    room = &Sectors[1];
    room->Tag = 1;
    tagline.Tag = 1;
  }
  void TearDown() override {
    P_ClearActiveCeilings();
    leveltime = 0;
    TShotTest::TearDown();
  }

  mobj_t* Monster(fixed_t height) { return Target(384 * U, height, 0, MF_SHOOTABLE | MF_SOLID); }
  // Moves the monster out of the room, into a free spot of room 0.
  void SendAway(mobj_t* mo) { ASSERT_TRUE(P_TeleportMobjTo(mo, (30 + 45 * sent++) * U, 200 * U)); }

  // Tics of the thinker ring, the level time counting on after each.
  static void Run(int32_t tics) {
    for (int32_t i = 0; i < tics; i++) {
      P_RunThinkers();
      leveltime++;
    }
  }
  // The tics at which damage was dealt while running.
  static std::vector<int32_t> RunWatchingDamage(int32_t tics) {
    std::vector<int32_t> hurt;
    for (int32_t i = 0; i < tics; i++) {
      const size_t before = DamageSeen.size();
      P_RunThinkers();
      if (DamageSeen.size() > before) hurt.push_back(leveltime);
      leveltime++;
    }
    return hurt;
  }

  sector_t* room = nullptr;
  line_t tagline{};
  int32_t sent = 0;
};

TEST_F(MoverBlocking, ThePlaneMoverPutsBlockedPlanesBackExceptACrushingCeilingGoingDown) {
  struct move_t {
    const char* what;
    int32_t which, dir;
    fixed_t dest;
    bool crush;
    planeresult_t result;
    fixed_t floor, ceiling;
  };
  // A 56-unit monster under a 60-unit gap (floor 20, ceiling 80), moves of 8.
  const move_t moves[] = {
      {"floor up", PLANE_FLOOR, 1, 70 * U, false, PLANE_CRUSHED, 20 * U, 80 * U},
      {"floor up crushing", PLANE_FLOOR, 1, 70 * U, true, PLANE_CRUSHED, 20 * U, 80 * U},
      {"floor up past the destination", PLANE_FLOOR, 1, 26 * U, true, PLANE_PASTDEST, 20 * U, 80 * U},
      {"ceiling down", PLANE_CEILING, -1, 30 * U, false, PLANE_CRUSHED, 20 * U, 80 * U},
      {"ceiling down crushing", PLANE_CEILING, -1, 30 * U, true, PLANE_CRUSHED, 20 * U, 72 * U},
      {"ceiling down past the destination", PLANE_CEILING, -1, 74 * U, true, PLANE_PASTDEST, 20 * U, 80 * U},
  };
  mobj_t* mo = Monster(56 * U);
  for (const move_t& m : moves) {
    room->FloorHeight = 20 * U;
    room->CeilingHeight = 80 * U;
    ASSERT_TRUE(P_FitMobjHeight(mo));
    EXPECT_EQ(P_MoveSectorPlane(room, 8 * U, m.dest, m.dir, m.which, m.crush), m.result) << m.what;
    EXPECT_EQ(room->FloorHeight, m.floor) << m.what;
    EXPECT_EQ(room->CeilingHeight, m.ceiling) << m.what;
  }
  // A ceiling going up answers a step even while the monster still does not fit.
  room->CeilingHeight = 40 * U;
  EXPECT_EQ(P_MoveSectorPlane(room, 8 * U, 200 * U, 1, PLANE_CEILING, false), PLANE_MOVED);
  EXPECT_EQ(room->CeilingHeight, 48 * U);
}

TEST_F(MoverBlocking, ABlockedFloorGoesBackRetriesAndGoesOnOnceFree) {
  for (const bool crush : {false, true}) {
    room->FloorHeight = 0;
    mobj_t* mo = Monster(56 * U);
    DamageSeen.clear();
    leveltime = 0;
    floormove_t* mover = P_NewFloorMover(room, FLOOR_RAISE, 1, 8 * U, 100 * U, crush);
    Run(9);  // 72 leaves the monster its 56 units; 80 would not
    EXPECT_EQ(room->FloorHeight, 72 * U) << crush;
    const std::vector<int32_t> hurt = RunWatchingDamage(12);
    EXPECT_EQ(room->FloorHeight, 72 * U) << crush;
    EXPECT_EQ(room->floordata, mover) << crush;
    // Crushing, the check that sends it back still hurts every fourth tic.
    const std::vector<int32_t> expected = crush ? std::vector<int32_t>{12, 16, 20} : std::vector<int32_t>{};
    EXPECT_EQ(hurt, expected) << crush;
    SendAway(mo);
    Run(1);
    EXPECT_EQ(room->FloorHeight, 80 * U) << crush;
    Run(4);
    EXPECT_EQ(room->FloorHeight, 100 * U) << crush;
    EXPECT_EQ(room->floordata, nullptr) << crush;
    Run(1);
  }
}

TEST_F(MoverBlocking, CeilingsStayCrushingOrGoBackAndSomeSlow) {
  struct kind_t {
    int32_t kind;
    fixed_t ceiling;  // 20 tics after first meeting the monster
    fixed_t speed;    // then
    bool hurts;
  };
  // From 128 at 1 a tic the ceiling reaches the 56-unit monster's head at
  // tic 72; the fast crusher at 2 a tic at tic 36.
  const kind_t kinds[] = {
      {CEILING_LOWERTOFLOOR, 56 * U, U, false},
      {CEILING_LOWERANDCRUSH, 56 * U, U / 8, false},
      {CEILING_CRUSHANDRAISE, 55 * U - 19 * (U / 8), U / 8, true},
      {CEILING_SILENTCRUSHANDRAISE, 55 * U - 19 * (U / 8), U / 8, true},
      {CEILING_FASTCRUSHANDRAISE, 54 * U - 19 * 2 * U, 2 * U, true},
  };
  for (const kind_t& k : kinds) {
    room->CeilingHeight = 128 * U;
    mobj_t* mo = Monster(56 * U);
    leveltime = 0;
    DamageSeen.clear();
    ASSERT_TRUE(P_StartCeilingMovers(&tagline, k.kind)) << k.kind;
    auto* mover = static_cast<ceiling_t*>(room->ceilingdata);
    const int32_t reach = k.kind == CEILING_FASTCRUSHANDRAISE ? 36 : 72;
    Run(reach);
    EXPECT_EQ(room->CeilingHeight, 56 * U) << k.kind;
    EXPECT_TRUE(DamageSeen.empty()) << k.kind;
    Run(20);
    EXPECT_EQ(room->CeilingHeight, k.ceiling) << k.kind;
    EXPECT_EQ(mover->speed, k.speed) << k.kind;
    EXPECT_EQ(DamageSeen.empty(), !k.hurts) << k.kind;
    SendAway(mo);
    P_RemoveActiveCeiling(mover);
    Run(1);
  }
}

TEST_F(MoverBlocking, ASlowedCrusherHurtsEveryFourthTicAndTurnsUpAtOneUnit) {
  room->CeilingHeight = 64 * U;
  mobj_t* mo = Monster(56 * U);
  mo->health = 1000;
  ASSERT_TRUE(P_StartCeilingMovers(&tagline, CEILING_CRUSHANDRAISE));
  auto* mover = static_cast<ceiling_t*>(room->ceilingdata);
  leveltime = 0;
  Run(8);  // 64 to 56 at 1 a tic, touching but fitting
  EXPECT_TRUE(DamageSeen.empty());
  const std::vector<int32_t> hurt = RunWatchingDamage(14);
  EXPECT_EQ(hurt, (std::vector<int32_t>{8, 12, 16, 20}));
  for (const TDamageSeen& d : DamageSeen) {
    EXPECT_EQ(d.target, mo);
    EXPECT_EQ(d.damage, CRUSHDAMAGE);
  }
  EXPECT_EQ(mo->health, 1000 - 4 * CRUSHDAMAGE);
  EXPECT_EQ(mover->speed, U / 8);
  EXPECT_EQ(room->CeilingHeight, 55 * U - 13 * (U / 8));
  // Still slow all the way down to 8; there it turns up at 1 a tic.
  SendAway(mo);
  Run(364);  // 363 eighths to 8, then past it
  EXPECT_EQ(mover->direction, 1);
  EXPECT_EQ(mover->speed, U);
  EXPECT_EQ(room->CeilingHeight, 8 * U);
  Run(1);
  EXPECT_EQ(room->CeilingHeight, 9 * U);
  P_RemoveActiveCeiling(mover);
}

TEST_F(MoverBlocking, GenericCrushersSlowOnlyBelowThreeUnitsAndTakeTheirSpeedBack) {
  for (const fixed_t oldspeed : {2 * U, 4 * U}) {
    room->CeilingHeight = 64 * U;
    mobj_t* mo = Monster(56 * U);
    auto* mover = P_NewSpecialThinker<ceiling_t>(P_CeilingMoverThink);
    mover->sector = room;
    room->ceilingdata = mover;
    P_AddActiveCeiling(mover);
    mover->type = CEILING_GENERICCRUSHER;
    mover->direction = -1;
    mover->bottomheight = 8 * U;
    mover->topheight = 64 * U;
    mover->speed = mover->oldspeed = oldspeed;
    mover->crush = true;
    Run(6);  // meets the monster's head within three tics
    EXPECT_EQ(mover->speed, oldspeed < 3 * U ? U / 8 : oldspeed) << oldspeed;
    EXPECT_FALSE(DamageSeen.empty()) << oldspeed;
    SendAway(mo);
    for (int32_t tic = 0; tic < 1000 && mover->direction == -1; tic++) Run(1);
    EXPECT_EQ(room->CeilingHeight, 8 * U) << oldspeed;
    EXPECT_EQ(mover->speed, oldspeed) << oldspeed;
    P_RemoveActiveCeiling(mover);
    Run(1);
    DamageSeen.clear();
  }
}

TEST_F(MoverBlocking, AnElevatorHoldsBothPlanesWhileTheLeadingOneIsBlocked) {
  struct trip_t {
    int32_t kind;
    fixed_t height;  // of the monster
    fixed_t floor, ceiling;  // after 4 tics
  };
  // The gap stays 128 between the planes' steps, but the leading plane's
  // step narrows it to 124 for a moment.
  const trip_t trips[] = {
      {ELEV_DOWN, 56 * U, -16 * U, 112 * U},
      {ELEV_DOWN, 126 * U, 0, 128 * U},
      {ELEV_UP, 56 * U, 16 * U, 144 * U},
      {ELEV_UP, 126 * U, 0, 128 * U},
  };
  for (const trip_t& t : trips) {
    room->FloorHeight = 0;
    room->CeilingHeight = 128 * U;
    mobj_t* mo = Monster(t.height);
    ASSERT_TRUE(P_StartElevators(&tagline, t.kind)) << t.kind;
    const void* elevator = room->floordata;
    Run(4);
    EXPECT_EQ(room->FloorHeight, t.floor) << t.kind << " " << t.height;
    EXPECT_EQ(room->CeilingHeight, t.ceiling) << t.kind << " " << t.height;
    EXPECT_EQ(room->ceilingdata, elevator);
    SendAway(mo);
    Run(18);  // at most 64 units at 4 a tic, and the arrival
    EXPECT_EQ(room->FloorHeight, t.kind == ELEV_UP ? 64 * U : -64 * U) << t.kind << " " << t.height;
    EXPECT_EQ(room->CeilingHeight, t.kind == ELEV_UP ? 192 * U : 64 * U) << t.kind << " " << t.height;
    EXPECT_EQ(room->floordata, nullptr);
    EXPECT_EQ(room->ceilingdata, nullptr);
  }
}

}  // namespace
