// The opening through a two-sided line: flat and sloped heights, allowances
// and the slabs of 3D floors.
#include <gtest/gtest.h>

#include <cstring>

#include "Base/m_fixed.h"
#include "two_rooms.h"
#include "world/p_allowance.h"
#include "world/p_checkcontext.h"
#include "world/p_level.h"
#include "world/p_linegap.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

class LineGap : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    // A: floor 0, ceiling 128; B: floor 24, ceiling 100; sector 2 controls
    // a slab from 40 to 60 (no lines of its own).
    TMapBuilder map = TwoRoomsWithNode({0, 128, "FLOOR", "CEIL"}, {24, 100, "CEIL", "FLOOR"});
    map.AddSector({40, 60, "FLOOR", "-NO-FLAT"});
    LoadGeometry(map);
    shared = &Lines[TWO_ROOMS_SHARED_LINE];
    CheckMobj = nullptr;
  }
  void TearDown() override {
    CheckMobj = nullptr;
    skyflatnum = -1;
    TWorldTest::TearDown();
  }

  // A check of an object standing at (x, y) with its z and height (units)
  // going to (tox, toy).
  void Check(int32_t x, int32_t y, int32_t z, int32_t height, int32_t tox, int32_t toy, uint32_t flags = 0) {
    std::memset(&mover, 0, sizeof(mover));
    mover.x = x * U;
    mover.y = y * U;
    mover.z = z * U;
    mover.height = height * U;
    mover.radius = 16 * U;
    mover.flags = flags;
    P_SetCheckContext(&mover, tox * U, toy * U);
  }

  static void SlopeFloorOfB() {
    // z = x / 4 in units.
    Sectors[1].flags |= SECF_SLOPEDFLOOR;
    Sectors[1].floorplane = {-0.25f, 0.0f, 0.0f, 1.0f};
  }

  line_t* shared = nullptr;
  mobj_t mover{};
};

TEST_F(LineGap, AOneSidedLineHasNoRange) {
  GapRange = 99;
  P_LineGap(&Lines[0], true);
  EXPECT_EQ(GapRange, 0);
  GapRange = 99;
  P_LineGapSloped(&Lines[0], true);
  EXPECT_EQ(GapRange, 0);
}

TEST_F(LineGap, TheLowerCeilingTheHigherFloorAndTheLowFloor) {
  P_LineGap(shared, false);
  EXPECT_EQ(GapTop, 100 * U);
  EXPECT_EQ(GapBottom, 24 * U);
  EXPECT_EQ(GapRange, 76 * U);
  EXPECT_EQ(GapLowFloor, 0);
  EXPECT_EQ(GapFloorPicture, Sectors[1].FloorPicture);
  // Swap the heights: the answer follows the sectors, not the sides.
  std::swap(Sectors[0].FloorHeight, Sectors[1].FloorHeight);
  std::swap(Sectors[0].CeilingHeight, Sectors[1].CeilingHeight);
  P_LineGap(shared, false);
  EXPECT_EQ(GapTop, 100 * U);
  EXPECT_EQ(GapBottom, 24 * U);
  EXPECT_EQ(GapLowFloor, 0);
  EXPECT_EQ(GapFloorPicture, Sectors[0].FloorPicture);
}

TEST_F(LineGap, TheFlatGapAllowsNothingEvenUnderASkyForAMissile) {
  skyflatnum = Sectors[1].CeilingPicture;
  Check(200, 64, 30, 16, 300, 64, MF_MISSILE);
  P_LineGap(shared, true);
  EXPECT_EQ(GapTop, 100 * U);
  // The sloped form takes the check's object.
  P_LineGapSloped(shared, false);
  EXPECT_EQ(GapTop, 164 * U);
}

TEST_F(LineGap, SlabsLowerTheTopForObjectsBelowAndRaiseTheBottomForObjectsAbove) {
  struct {
    const char* what;
    int32_t slabbottom, slabtop;  // units
    int32_t z, height;
    bool sloped;
    fixed_t top, bottom, lowfloor;
    bool slabpicture;
  } const cases[] = {
      {"under the slab", 40, 60, 0, 16, false, 40 * U, 24 * U, 0, false},
      {"under the slab, sloped form", 40, 60, 0, 16, true, 40 * U, 24 * U, 0, false},
      {"over the slab", 40, 60, 70, 16, false, 100 * U, 60 * U, 0, false},
      {"over the slab, sloped form: the slab's picture", 40, 60, 70, 16, true, 100 * U, 60 * U, 0, true},
      {"top and bottom as near the middle: under", 40, 60, 42, 16, false, 40 * U, 24 * U, 0, false},
      {"one unit nearer the top: over", 40, 60, 43, 16, false, 100 * U, 60 * U, 0, false},
      {"a slab under the gap raises the low floor", 10, 20, 30, 16, false, 100 * U, 24 * U, 20 * U, false},
      {"a slab above the gap leaves it", 110, 120, 0, 16, false, 100 * U, 24 * U, 0, false},
  };
  for (const auto& c : cases) {
    Sectors[2].FloorHeight = c.slabbottom * U;
    Sectors[2].CeilingHeight = c.slabtop * U;
    Sectors[1].MidSector = 2;
    Check(200, 64, c.z, c.height, 300, 64);
    if (c.sloped) P_LineGapSloped(shared, true);
    else P_LineGap(shared, true);
    EXPECT_EQ(GapTop, c.top) << c.what;
    EXPECT_EQ(GapBottom, c.bottom) << c.what;
    EXPECT_EQ(GapRange, c.top - c.bottom) << c.what;
    EXPECT_EQ(GapLowFloor, c.lowfloor) << c.what;
    EXPECT_EQ(GapFloorPicture, c.slabpicture ? Sectors[2].CeilingPicture : Sectors[1].FloorPicture) << c.what;
    // Without the 3D-floor step the slab is not seen.
    P_LineGap(shared, false);
    EXPECT_EQ(GapTop, 100 * U) << c.what;
    EXPECT_EQ(GapBottom, 24 * U) << c.what;
  }
}

TEST_F(LineGap, BothSectorsSlabsCloseTheGapFrontFirst) {
  // A's slab 50..70, B's 40..60: an object at 0 passes under both.
  Sectors[0].MidSector = 2;
  Sectors[1].MidSector = 2;
  Sectors[2].FloorHeight = 50 * U;
  Sectors[2].CeilingHeight = 70 * U;
  Check(200, 64, 0, 16, 300, 64);
  P_LineGap(shared, true);
  EXPECT_EQ(GapTop, 50 * U);
  EXPECT_EQ(GapBottom, 24 * U);
}

TEST_F(LineGap, SlopedHeightsAreTakenWhereTheObjectIsAndWhereItGoes) {
  SlopeFloorOfB();
  struct {
    const char* what;
    int32_t x, tox;
    fixed_t bottom, lowfloor;
  } const cases[] = {
      // From A into B: B's floor at the destination, 300 / 4.
      {"from A to (300, 64)", 200, 300, 75 * U, 0},
      {"from A to (400, 64)", 200, 400, 100 * U, 0},
      // From B back into A: B's floor where the object stands.
      {"from (400, 64) into A", 400, 200, 100 * U, 0},
      {"from (300, 64) into A", 300, 100, 75 * U, 0},
  };
  for (const auto& c : cases) {
    Check(c.x, 64, 0, 16, c.tox, 64);
    P_LineGapSloped(shared, false);
    EXPECT_EQ(GapBottom, c.bottom) << c.what;
    EXPECT_EQ(GapLowFloor, c.lowfloor) << c.what;
    EXPECT_EQ(GapFloorPicture, Sectors[1].FloorPicture) << c.what;
    EXPECT_EQ(GapTop, 100 * U) << c.what;
  }
  // The flat form keeps the stored height.
  P_LineGap(shared, false);
  EXPECT_EQ(GapBottom, 24 * U);
}

TEST_F(LineGap, APlayerAtASlopedFloorGetsSixteenUnitsBelowIt) {
  SlopeFloorOfB();
  player_t player{};
  Check(200, 64, 0, 56, 300, 64);
  mover.player = &player;
  P_LineGapSloped(shared, false);
  EXPECT_EQ(GapBottom, 59 * U);
  EXPECT_EQ(GapRange, 41 * U);
}

TEST_F(LineGap, WhenTheFrontFloorIsHigherTheSlopedGapSwapsTheSectors) {
  Sectors[0].FloorHeight = 50 * U;
  Check(300, 64, 0, 16, 200, 64);
  P_LineGapSloped(shared, false);
  EXPECT_EQ(GapBottom, 50 * U);
  EXPECT_EQ(GapLowFloor, 24 * U);
  EXPECT_EQ(GapFloorPicture, Sectors[0].FloorPicture);
}

}  // namespace
