// 3D floors: control sector set-up and the heights an object meets around a
// slab.
#include <gtest/gtest.h>

#include <cstdint>

#include "Base/m_fixed.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "slab_map.h"
#include "world_fixture.h"

namespace {

// Checks how a control sector becomes a slab in the sectors that share its tag, and which floor
// and ceiling a point or an object then meets. The fixture loads SlabMap without linking the slab,
// so a test that wants it calls P_Setup3dFloors first, and the others see the bare room. With the
// slab from 64 to 96 in a room from 0 to 256, the tables walk heights across its edges, where one
// raw unit changes the answer.
constexpr fixed_t U = FRACUNIT;

class ThreeDFloors : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    LoadGeometry(SlabMap());
  }
};

TEST_F(ThreeDFloors, SetUpGivesTaggedSectorsTheControlSectorAndLine) {
  EXPECT_EQ(P_3dFloorControl(&Sectors[0]), nullptr);
  EXPECT_EQ(P_Setup3dFloors(), 1);
  EXPECT_EQ(Sectors[0].MidSector, 1);
  EXPECT_EQ(Sectors[0].MidLine, 4);
  EXPECT_EQ(Sectors[1].MidSector, -1);
  EXPECT_EQ(P_3dFloorControl(&Sectors[0]), &Sectors[1]);
}

TEST_F(ThreeDFloors, EveryAssignmentCountsAndTheLaterLineWins) {
  Lines[5].Special = SPECIAL_3DFLOOR;
  Lines[5].Tag = 5;
  EXPECT_EQ(P_Setup3dFloors(), 2);
  EXPECT_EQ(Sectors[0].MidLine, 5);
}

TEST_F(ThreeDFloors, HeightsBelowAtAndAboveTheSlab) {
  P_Setup3dFloors();
  const fixed_t x = 100 * U, y = 100 * U;
  struct {
    fixed_t z, floor, ceiling;
  } rows[] = {
      {0, 0, 64 * U},                    // under the slab
      {64 * U, 0, 64 * U},               // at its bottom: still under it
      {64 * U + 1, 96 * U, 256 * U},     // one raw unit higher: on top of it
      {80 * U, 96 * U, 256 * U},         // inside it counts as above
      {200 * U, 96 * U, 256 * U},        // above it
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.z);
    EXPECT_EQ(P_3dFloorHeightAt(x, y, row.z), row.floor);
    EXPECT_EQ(P_3dCeilingHeightAt(x, y, row.z), row.ceiling);
    EXPECT_EQ(P_3dFloorHeightInSector(&Sectors[0], x, y, row.z), row.floor);
    EXPECT_EQ(P_3dCeilingHeightInSector(&Sectors[0], x, y, row.z), row.ceiling);
    mobj_t mo{};
    mo.x = x;
    mo.y = y;
    mo.z = row.z;
    // This object is built by hand and never linked into the map, so it needs its subsector set
    // before the height queries.
    mo.subsector = &Subsectors[0];
    EXPECT_EQ(P_3dFloorHeight(&mo), row.floor);
    EXPECT_EQ(P_3dCeilingHeight(&mo), row.ceiling);
    EXPECT_EQ(P_MobjAbove3dFloorBottom(&mo), row.z > 64 * U);
  }
}

TEST_F(ThreeDFloors, WithoutASlabThePlainHeightsAnswer) {
  EXPECT_EQ(P_3dFloorHeightAt(10 * U, 10 * U, 80 * U), 0);
  EXPECT_EQ(P_3dCeilingHeightAt(10 * U, 10 * U, 80 * U), 256 * U);
  EXPECT_FALSE(P_PointInside3dFloor(10 * U, 10 * U, 80 * U, 0));
  // The map has sectors 0 and 1 only, so an index of 77 must give no control sector and the room's
  // own heights.
  Sectors[0].MidSector = 77;  // out of range, as from a damaged savegame
  EXPECT_EQ(P_3dFloorControl(&Sectors[0]), nullptr);
  EXPECT_EQ(P_3dCeilingHeightAt(10 * U, 10 * U, 0), 256 * U);
}

TEST_F(ThreeDFloors, InsideTheSlabAndInOpenSpaceWithAMargin) {
  P_Setup3dFloors();
  struct {
    fixed_t z, margin;
    // Both edges count as inside, and the margin widens the slab both ways: 60 + 4 touches 64, but
    // 59 + 4 = 63 stays clear. A height outside the room, such as -1, is neither inside the slab
    // nor open.
    bool inside, open;
  } rows[] = {
      {50 * U, 0, false, true},       {64 * U, 0, true, false},       {96 * U, 0, true, false},
      {60 * U, 4 * U, true, false},   {59 * U, 4 * U, false, true},   {100 * U, 4 * U, true, false},
      {101 * U, 4 * U, false, true},  {0, 0, false, true},            {-1, 0, false, false},
      {256 * U, 0, false, true},      {256 * U + 1, 0, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.z);
    EXPECT_EQ(P_PointInside3dFloor(20 * U, 20 * U, row.z, row.margin), row.inside);
    EXPECT_EQ(P_PointInOpenSpace(20 * U, 20 * U, row.z, row.margin), row.open);
  }
}

}  // namespace
