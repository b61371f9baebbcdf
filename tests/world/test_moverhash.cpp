/*
 * Changes one field of a mover, a sector or an active list at a time and checks that
 * P_WorldDifference names that field between two world dumps. Each row takes its own dump just
 * before its change, so changes may pile up without being undone. After the rows, a mover is
 * stopped through its tag line to see that the dump still reads it as its own kind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "mover_fixture.h"
#include "world/p_doors.h"
#include "world/p_floor.h"
#include "world/p_lights.h"
#include "world/p_plats.h"
#include "world/p_worldhash.h"

namespace {

using MoverHash = TMoverTest;

TWorldDump Dump() {
  TWorldDump dump(true);
  P_DumpWorld(dump);
  return dump;
}

TEST_F(MoverHash, EveryMoverKindWritesItsFields) {
  P_StartFloorMovers(&tagline, FLOOR_RAISE);
  P_StartCeilingMovers(&tagline, CEILING_CRUSHANDRAISE);
  P_SpawnGlowLight(S);
  P_SpawnStrobeLight(S, SLOWDARK, true);
  P_SpawnFlashLight(S);
  P_SpawnFlickerLight(S);
  // The floor and ceiling movers hold both slots of the sector. Emptying them lets the elevator
  // start there too, while the first two stay in the ring.
  S->floordata = S->ceilingdata = nullptr;
  P_StartElevators(&tagline, ELEV_UP);
  // The ring follows the order of creation, from the floor mover at 0 to the elevator at 6. The
  // casts below rely on that order, so a wrong count ends the test first.
  const std::vector<thinker_t*> ring = Ring();
  ASSERT_EQ(ring.size(), 7u);
  struct change_t {
    std::function<void()> change;
    const char* field;
  };
  const change_t changes[] = {
      {[&] { reinterpret_cast<floormove_t*>(ring[0])->speed++; }, "thinker 0.speed"},
      {[&] { reinterpret_cast<ceiling_t*>(ring[1])->olddirection++; }, "thinker 1.olddirection"},
      {[&] { reinterpret_cast<glow_t*>(ring[2])->direction++; }, "thinker 2.field"},
      {[&] { reinterpret_cast<strobe_t*>(ring[3])->sector = A; }, "thinker 3.sector"},
      {[&] { reinterpret_cast<lightflash_t*>(ring[4])->mintime++; }, "thinker 4.field"},
      {[&] { reinterpret_cast<fireflicker_t*>(ring[5])->count++; }, "thinker 5.field"},
      {[&] { reinterpret_cast<elevator_t*>(ring[6])->ceilingdestheight++; }, "thinker 6.ceilingdestheight"},
      {[&] { S->reserved0++; }, "sector 0.reserved0"},
      {[&] { activeceilings[3] = activeceilings[0]; }, "activeceilings"},
  };
  for (const change_t& c : changes) {
    const TWorldDump before = Dump();
    c.change();
    EXPECT_EQ(P_WorldDifference(before, Dump()), c.field);
  }
  // Takes out the second entry for the same crusher, so that the stop finds it listed once.
  activeceilings[3] = nullptr;
  // A stopped crusher is still recognised.
  const TWorldDump running = Dump();
  P_StopCeilingMovers(&tagline);
  EXPECT_EQ(P_WorldDifference(running, Dump()), "thinker 1.direction");
}

TEST_F(MoverHash, DoorsPlatformsAndThePlatformListWriteTheirFields) {
  P_ClearActivePlats();
  vldoor_t* door = P_NewDoor(S, DOOR_NORMAL, 1, VDOORSPEED);
  door->line = &tagline;
  plat_t* plat = P_NewPlatform(S, PLAT_PERPETUALRAISE, 1);
  P_AddActivePlat(plat);
  struct change_t {
    std::function<void()> change;
    const char* field;
  };
  // Slot 511 shows that the dump covers the list far beyond the entries in use.
  const change_t changes[] = {
      {[&] { door->topcountdown++; }, "thinker 0.topcountdown"},
      {[&] { door->line = nullptr; }, "thinker 0.line"},
      {[&] { plat->oldstatus++; }, "thinker 1.oldstatus"},
      {[&] { plat->type++; }, "thinker 1.type"},
      {[&] { activeplats[511] = plat; }, "activeplats"},
  };
  for (const change_t& c : changes) {
    const TWorldDump before = Dump();
    c.change();
    EXPECT_EQ(P_WorldDifference(before, Dump()), c.field);
  }
  activeplats[511] = nullptr;
  // A stopped platform is still recognised.
  const TWorldDump running = Dump();
  P_StopPlatforms(&tagline);
  EXPECT_EQ(P_WorldDifference(running, Dump()), "thinker 1.status");
  // The list is global and would go on pointing at this test's platform.
  P_ClearActivePlats();
}

}  // namespace
