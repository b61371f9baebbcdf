// The door traces do what they are there to check: a blocked door that closes
// after 30 seconds reopens and closes, an untagged locked door line opens no
// room, a monster opens a door to reach the ship, and a walk-once line met
// while its sector is busy stays armed; on freedoom's first maps monsters
// come through doors to the ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_doors.h"
#include "world/p_genmovers.h"
#include "world/p_level.h"
#include "world/p_maplink.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// What the frame step saw after each tic.
struct seen_t {
  fixed_t ceiling[4];
  bool busy[4];
  bool door[4];  // the ceiling slot holds a door
  int16_t special2;
  fixed_t shipx;
  fixed_t monsterx;  // the westmost counted monster, or the ship's x without one
};
std::vector<seen_t> seen;

void Look() {
  seen_t s{};
  for (int32_t i = 0; i < 4 && i < NumSectors; i++) {
    s.ceiling[i] = Sectors[i].CeilingHeight;
    s.busy[i] = Sectors[i].ceilingdata || Sectors[i].floordata;
    const auto* slot = static_cast<const thinker_t*>(Sectors[i].ceilingdata);
    s.door[i] = slot && slot->function == P_DoorThink;
  }
  s.special2 = Lines[2].Special;
  s.shipx = s.monsterx = players[0].mo->x;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    const auto* mo = reinterpret_cast<const mobj_t*>(t);
    if (mo->flags & MF_COUNTKILL) s.monsterx = mo->x;
  }
  seen.push_back(s);
}

class DoorTrace : public ::testing::Test {
 protected:
  void Run(const char* name) {
    const tracescenario_t* scenario = WT_FindScenario(name);
    ASSERT_NE(scenario, nullptr);
    TTempDir dir;
    traceoptions_t options;
    std::string error;
    ASSERT_TRUE(WT_ScenarioOptions(*scenario, dir.Path(), options, error)) << error;
    seen.clear();
    options.frame = Look;
    traceresult_t result;
    ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
    ASSERT_EQ(seen.size(), static_cast<size_t>(scenario->tics));
  }
  void TearDown() override {
    WT_ResetWorld({});
    for (bool& present : playeringame) present = false;
    gamescreen = GS_TITLEPAGE;
  }
};

TEST_F(DoorTrace, TheBlockedDoorGoesBackUpAndClosesOnceTheWayIsClear) {
  Run("closein30");
  // Closing at tic 1050 it meets the blocker, turns and comes back to 96.
  size_t lowest = 1050;
  for (size_t t = 1050; t < 1120; t++)
    if (seen[t].ceiling[1] < seen[lowest].ceiling[1]) lowest = t;
  EXPECT_LT(seen[lowest].ceiling[1], 96 * U);
  EXPECT_GE(seen[lowest].ceiling[1], 56 * U) << "it stopped at the blocker's top";
  EXPECT_EQ(seen[1119].ceiling[1], 96 * U);
  EXPECT_TRUE(seen[1119].door[1]) << "waiting";
  EXPECT_EQ(seen.back().ceiling[1], 0);
  EXPECT_FALSE(seen.back().busy[1]);
}

TEST_F(DoorTrace, TheUntaggedLockedDoorLineOpensNothing) {
  Run("untaggedlockeddoor");
  EXPECT_GT(seen.back().shipx, 256 * U) << "the ship crossed the line";
  for (const seen_t& s : seen) {
    for (bool busy : s.busy) EXPECT_FALSE(busy);
    EXPECT_EQ(s.ceiling[2], 0);
  }
  EXPECT_EQ(seen.back().special2, static_cast<int16_t>(GENLOCKEDBASE | (1 << 6)));
}

TEST_F(DoorTrace, AMonsterOpensTheDoorToReachTheShip) {
  Run("monsterdoor");
  const auto opened = std::find_if(seen.begin(), seen.end(), [](const seen_t& s) { return s.door[1]; });
  ASSERT_NE(opened, seen.end());
  const auto through = std::find_if(seen.begin(), seen.end(), [](const seen_t& s) { return s.monsterx < 256 * U; });
  ASSERT_NE(through, seen.end()) << "the monster came into the ship's room";
  EXPECT_GT(through, opened);
}

TEST_F(DoorTrace, ABusyWalkLineStaysArmedAndOpensTheDoorLater) {
  Run("busywalkline");
  // The first crossing east while the ceiling still lowers.
  const auto first = std::find_if(seen.begin(), seen.end(), [](const seen_t& s) { return s.shipx > 256 * U; });
  ASSERT_NE(first, seen.end());
  EXPECT_TRUE(first->busy[2]);
  EXPECT_FALSE(first->door[2]);
  EXPECT_EQ(first->special2, 2);
  EXPECT_EQ(seen.back().special2, 0) << "spent by the crossing back";
  EXPECT_LT(seen.back().shipx, 256 * U);
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const seen_t& s) { return s.door[2]; }));
}

// A ship set down in front of a door of a freedoom map with every monster of
// the map on its trail. Counted: the monsters that walk into a sector shut at
// the start from one sector and leave it into another, and the shut sectors
// whose ceiling slot took a door.
struct freedoomdoor_t {
  const char* map;
  fixed_t x, y;
  angle_t angle;
  const char* script;  // the ship's commands
};
const freedoomdoor_t* placing = nullptr;
std::vector<bool> shut;
std::map<uint32_t, std::pair<int32_t, int32_t>> doorway;  // monster key: the door sector it is in, the one it came from
std::map<uint32_t, int32_t> lastsector;
int32_t passes = 0;
std::vector<bool> opened;

void SetTheShipDownAndWakeEveryMonster() {
  shut.assign(static_cast<size_t>(NumSectors), false);
  opened.assign(static_cast<size_t>(NumSectors), false);
  for (int32_t i = 0; i < NumSectors; i++) shut[static_cast<size_t>(i)] = Sectors[i].FloorHeight >= Sectors[i].CeilingHeight;
  doorway.clear();
  lastsector.clear();
  passes = 0;
  mobj_t* ship = players[0].mo;
  P_UnlinkMobjFromMap(ship);
  ship->x = placing->x;
  ship->y = placing->y;
  ship->angle = placing->angle;
  P_LinkMobjToMap(ship);
  ship->z = ship->floorz = ship->subsector->Sector->FloorHeight;
  // Alive to the end, so that the chase never stops, and with every key.
  players[0].health = ship->health = 1 << 20;
  for (uint8_t& card : players[0].cards) card = 1;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    auto* mo = reinterpret_cast<mobj_t*>(t);
    if (!(mo->flags & MF_COUNTKILL) || !mobjinfo[mo->type].SeeState) continue;
    mo->target = ship;
    P_SetMobjState(mo, mobjinfo[mo->type].SeeState);
  }
}

void CountPassesThroughDoors() {
  for (int32_t i = 0; i < NumSectors; i++) {
    const auto* slot = static_cast<const thinker_t*>(Sectors[i].ceilingdata);
    if (shut[static_cast<size_t>(i)] && slot && slot->function == P_DoorThink) opened[static_cast<size_t>(i)] = true;
  }
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    const auto* mo = reinterpret_cast<const mobj_t*>(t);
    if (!(mo->flags & MF_COUNTKILL) || mo->health <= 0 || !mo->subsector) continue;
    const auto here = static_cast<int32_t>(mo->subsector->Sector - Sectors);
    const auto last = lastsector.find(mo->key);
    const int32_t before = last == lastsector.end() ? here : last->second;
    lastsector[mo->key] = here;
    if (here == before) continue;
    auto& way = doorway[mo->key];
    if (shut[static_cast<size_t>(here)] && !shut[static_cast<size_t>(before)]) {
      way = {here, before};
    } else if (!shut[static_cast<size_t>(here)] && way.first == before && last != lastsector.end()) {
      if (here != way.second) passes++;
      way = {-1, -1};
    }
  }
}

TEST_F(DoorTrace, OnFreedoomsFirstMapsMonstersComeThroughDoorsToTheShip) {
  const std::string wad = "/usr/share/games/doom/freedoom1.wad";
  if (!std::ifstream(wad)) GTEST_SKIP() << wad << " is not installed";
  // E1M1 and E1M3: before doors monsters open (lines 55 and 6) with the ship
  // idle. E1M2's only door a monster may open faces the ship's way alone, so
  // there the ship opens a blue door in front of it (line 279) and the
  // monsters behind it come through.
  const freedoomdoor_t doors[] = {
      {"E1M1", 832 * U, 592 * U, ANG270, "300 0\n"},
      {"E1M2", 904 * U, -1408 * U, 0, "1 0 buttons=2\n299 0\n"},
      {"E1M3", -736 * U, -108 * U, ANG90, "300 0\n"},
  };
  for (const freedoomdoor_t& door : doors) {
    SCOPED_TRACE(door.map);
    placing = &door;
    traceoptions_t options;
    options.wad = wad;
    options.map = door.map;
    options.tics = 300;
    std::string error;
    ASSERT_TRUE(WT_ParseScript(door.script, options.script, error)) << error;
    options.populate = SetTheShipDownAndWakeEveryMonster;
    options.frame = CountPassesThroughDoors;
    traceresult_t result;
    ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
    EXPECT_GT(passes, 0);
    EXPECT_GT(std::count(opened.begin(), opened.end(), true), 0);
    WT_ResetWorld({});
  }
}

}  // namespace
