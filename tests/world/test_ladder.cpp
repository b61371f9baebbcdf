/*
 * Checks how the floors around a sector are searched and how a ladder sector uses the result to
 * let a player climb. TNeighbourhood builds sectors and lines by hand, without loading a level,
 * and links them by pointers into its own vectors. The Ladder fixture stands a player's object in
 * the middle sector; its tests change the conditions, call P_CheckLadder and look at the answer,
 * the upward momentum and the ladder count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/p_ladder.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sectors.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// A middle sector with one wall on each side: two-sided to neighbours with the
// given floors, and a one-sided wall.
struct TNeighbourhood {
  // The lines point into this vector and middlelines into lines, so both get their full size
  // before an address is taken. A later resize would leave dangling pointers, and a copy of the
  // struct would still point into the original.
  std::vector<sector_t> sectors;
  std::vector<line_t> lines;
  std::vector<line_t*> middlelines;

  explicit TNeighbourhood(fixed_t ownfloor, std::vector<fixed_t> floors) : sectors(floors.size() + 1) {
    for (sector_t& s : sectors) std::memset(&s, 0, sizeof s);
    sectors[0].FloorHeight = ownfloor;
    lines.resize(floors.size() + 1);
    for (line_t& l : lines) std::memset(&l, 0, sizeof l);
    for (size_t i = 0; i < floors.size(); i++) {
      sectors[i + 1].FloorHeight = floors[i];
      // Alternate which side the middle sector is on.
      line_t& l = lines[i];
      l.flags = ML_TWOSIDED;
      // Sector 0 is in front for even i and behind for odd i, so a search that looked at one side
      // of the line would miss neighbours.
      l.FrontSector = i % 2 ? &sectors[i + 1] : &sectors[0];
      l.BackSector = i % 2 ? &sectors[0] : &sectors[i + 1];
    }
    lines.back().FrontSector = &sectors[0];  // one-sided
    for (line_t& l : lines) middlelines.push_back(&l);
    sectors[0].lines = middlelines.data();
    sectors[0].linecount = static_cast<int32_t>(middlelines.size());
  }
};

TEST(SectorUtilities, HighestFloorSurroundingLooksOnlyAcrossTwoSidedLines) {
  TNeighbourhood n(100 * U, {-8 * U, 64 * U, 32 * U});
  EXPECT_EQ(P_FindHighestFloorSurrounding(&n.sectors[0]), 64 * U) << "the own floor does not count";
  EXPECT_EQ(P_GetNextSector(n.middlelines[1], &n.sectors[0]), &n.sectors[2]);
  EXPECT_EQ(P_GetNextSector(n.middlelines[1], &n.sectors[2]), &n.sectors[0]);
  EXPECT_EQ(P_GetNextSector(n.middlelines[3], &n.sectors[0]), nullptr);

  // A flagged line without a back sector, and one with the sector on both sides.
  n.lines[3].flags = ML_TWOSIDED;
  // The floor of 64 drops out with this line, which leaves -8 and 32 for the search below.
  n.lines[1].BackSector = n.lines[1].FrontSector;
  EXPECT_EQ(P_GetNextSector(n.middlelines[3], &n.sectors[0]), nullptr);
  EXPECT_EQ(P_GetNextSector(n.middlelines[1], &n.sectors[0]), nullptr);
  EXPECT_EQ(P_FindHighestFloorSurrounding(&n.sectors[0]), 32 * U);

  // With no neighbour at all the search gives MINSECTORHEIGHT, whose upper half 0x8300 is -32000
  // units.
  TNeighbourhood alone(5 * U, {});
  EXPECT_EQ(P_FindHighestFloorSurrounding(&alone.sectors[0]), MINSECTORHEIGHT);
  EXPECT_EQ(MINSECTORHEIGHT, static_cast<fixed_t>(0x83000000u));
}

class Ladder : public ::testing::Test {
 protected:
  TNeighbourhood area{0, {48 * U, 16 * U}};
  subsector_t subsector{};
  player_t player{};
  mobj_t mo{};

  void SetUp() override {
    std::memset(&mo, 0, sizeof mo);
    area.sectors[0].flags2 = SF2_LADDER;
    subsector.Sector = &area.sectors[0];
    mo.subsector = &subsector;
    mo.player = &player;
    player.mo = &mo;
    player.cmd.forwardmove = 25;
  }
};

TEST_F(Ladder, ClimbSpeedIsTheXYSpeedClamped) {
  // The climb is held between 0x18000 (1.5 units) and 0x40000 (4 units). For (1, -1.5) units it is
  // 1.5 + 1 / 2 = 2 units, or 0x20000.
  const struct {
    fixed_t momx, momy, momz;
  } cases[] = {
      {0, 0, 0x18000},                 // standing still still climbs
      {2 * U, 0, 2 * U},
      {-2 * U, 2 * U, 3 * U},          // the larger plus half the smaller
      {U, -3 * U / 2, 0x20000},
      {10 * U, 0, 0x40000},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x40000},  // no overflow on the way
  };
  for (const auto& c : cases) {
    mo.momx = c.momx;
    mo.momy = c.momy;
    // Neither this -5 nor the count of 0 is an expected result, so a call that wrote nothing
    // cannot pass.
    mo.momz = -5;
    player.laddercount = 0;
    EXPECT_TRUE(P_CheckLadder(&mo)) << c.momx << "," << c.momy;
    EXPECT_EQ(mo.momz, c.momz) << c.momx << "," << c.momy;
    EXPECT_EQ(player.laddercount, 5);
  }
}

TEST_F(Ladder, NoClimbOutsideItsConditions) {
  mo.momx = 2 * U;
  mo.z = 47 * U;
  ASSERT_TRUE(P_CheckLadder(&mo)) << "below the highest neighbour";

  // A refusal must leave momentum and count alone, hence the marker 7, which a climb would
  // overwrite.
  const auto refused = [&](const char* what) {
    mo.momz = 7;
    player.laddercount = 0;
    EXPECT_FALSE(P_CheckLadder(&mo)) << what;
    EXPECT_EQ(mo.momz, 7) << what;
    EXPECT_EQ(player.laddercount, 0) << what;
  };
  mo.z = 48 * U;
  refused("level with the highest floor");
  mo.z = 0;
  // At 59 the object is above the highest neighbour, 48, but below its own floor of 60: the limit
  // is the higher of the two.
  area.sectors[0].FloorHeight = 60 * U;
  mo.z = 59 * U;
  ASSERT_TRUE(P_CheckLadder(&mo)) << "the own floor counts as well";
  mo.z = 60 * U;
  refused("level with its own higher floor");
  // Back to a height that allows climbing, so the refusals below have another cause than the
  // height.
  mo.z = 0;
  player.cmd.forwardmove = 0;
  refused("no forward move");
  player.cmd.forwardmove = -10;
  refused("backing away");
  player.cmd.forwardmove = 10;
  area.sectors[0].flags2 = 0x2;
  refused("another second-word bit");
  area.sectors[0].flags2 = SF2_LADDER;
  mo.player = nullptr;
  refused("no player");
}

}  // namespace
