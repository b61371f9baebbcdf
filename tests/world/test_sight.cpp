// Line of sight: the reject table, the slab pre-checks, the BSP walk and the
// vertical window through two-sided lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Base/m_fixed.h"
#include "room_grid.h"
#include "two_rooms.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_sight.h"
#include "world/r_geometry.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

TEST(DirLineSideOrOn, FrontBackAndOnForAxisAndDiagonalLines) {
  struct {
    const char* what;
    dirline_t line;
    fixed_t x, y;
    int32_t side;
  } rows[] = {
      {"on a vertical line", {0, 0, 0, 64 * U}, 0, 9 * U, 2},
      {"west of a line going north", {0, 0, 0, 64 * U}, -U, 9 * U, 1},
      {"east of a line going north", {0, 0, 0, 64 * U}, U, 9 * U, 0},
      {"west of a line going south", {0, 0, 0, -64 * U}, -U, 9 * U, 0},
      {"on a horizontal line", {0, 5 * U, 64 * U, 0}, -7 * U, 5 * U, 2},
      {"north of a line going east", {0, 0, 64 * U, 0}, 3 * U, U, 1},
      {"south of a line going east", {0, 0, 64 * U, 0}, 3 * U, -U, 0},
      {"north of a line going west", {0, 0, -64 * U, 0}, 3 * U, U, 0},
      {"on a diagonal", {0, 0, 8 * U, 8 * U}, 3 * U, 3 * U, 2},
      {"left of a diagonal", {0, 0, 8 * U, 8 * U}, 0, 3 * U, 1},
      {"right of a diagonal", {0, 0, 8 * U, 8 * U}, 3 * U, 0, 0},
      {"fractions below a unit do not count", {0, 0, 8 * U, 8 * U}, 3 * U + 0x8000, 3 * U, 2},
      {"products beyond 32 bits stay exact", {-30000 * U, 0, 30000 * U, 30000 * U}, 30000 * U, 29999 * U, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(P_DirLineSideOrOn(row.x, row.y, row.line), row.side) << row.what;
}

class Sight : public TWorldTest {
 protected:
  // A (sector 0) and B (sector 1) through the shared line; a control sector
  // (sector 2) for slabs lies far away, outside both rooms.
  void Load(TMapSector a = {}, TMapSector b = {}) {
    TMapBuilder map = TwoRoomsWithNode(a, b);
    TMapSector control;
    control.floor = 32;
    control.ceiling = 56;
    map.AddPolygon({{1024, 1024}, {1088, 1024}, {1088, 1088}}, control);
    map.reject = reject;
    LoadGeometry(map);
  }
  mobj_t& At(mobj_t& mo, fixed_t x, fixed_t y, fixed_t z, fixed_t height) {
    mo = {};
    mo.x = x;
    mo.y = y;
    mo.z = z;
    mo.floorz = z;
    mo.height = height;
    mo.subsector = R_PointInSubSector(x, y);
    return mo;
  }
  bool Sees(fixed_t x1, fixed_t z1, fixed_t h1, fixed_t x2, fixed_t z2, fixed_t h2) {
    mobj_t looker, target;
    return P_CheckSight(&At(looker, x1, 128 * U, z1, h1), &At(target, x2, 128 * U, z2, h2));
  }
  std::string reject;
};

TEST_F(Sight, OpenRoomsSeeEachOtherBothWaysAndNilSeesNothing) {
  Load();
  mobj_t a, b;
  At(a, 128 * U, 128 * U, 0, 56 * U);
  At(b, 384 * U, 200 * U, 0, 56 * U);
  EXPECT_TRUE(P_CheckSight(&a, &b));
  EXPECT_TRUE(P_CheckSight(&b, &a));
  EXPECT_FALSE(P_CheckSight(nullptr, &b));
  EXPECT_FALSE(P_CheckSight(&a, nullptr));
  EXPECT_FALSE(P_CheckSightFromPoint(0, 0, 0, nullptr));
}

TEST_F(Sight, ASetRejectBitRefusesThatPairOnly) {
  struct {
    const char* what;
    std::string table;
    bool atob, btoa;
  } rows[] = {
      // Three sectors: A to B is bit 0 x 3 + 1, B to A bit 1 x 3 + 0.
      {"bit 1 (A to B)", "\x02", false, true},
      {"bit 3 (B to A)", "\x08", true, false},
      {"every other bit", "\xF5", true, true},
      {"an empty table", "", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    reject = row.table;
    Load();
    EXPECT_EQ(Sees(128 * U, 0, 56 * U, 384 * U, 0, 56 * U), row.atob);
    EXPECT_EQ(Sees(384 * U, 0, 56 * U, 128 * U, 0, 56 * U), row.btoa);
  }
}

TEST_F(Sight, ARejectByteBeyondTheTableOrAMapOfOneSectorIsIgnored) {
  // Both in room 15 of 16: bit 255, in byte 31.
  for (const auto& [size, seen] : {std::pair{31, true}, {32, false}}) {
    TMapBuilder map = RoomGrid(4, 4, 128);
    map.reject.assign(static_cast<size_t>(size), '\xFF');
    LoadGeometry(map);
    mobj_t a, b;
    At(a, 400 * U, 400 * U, 0, 56 * U);
    At(b, 500 * U, 500 * U, 0, 56 * U);
    EXPECT_EQ(P_CheckSight(&a, &b), seen) << size;
  }
  TMapBuilder square = Square();
  square.reject = "\xFF";
  LoadGeometry(square);
  mobj_t a, b;
  EXPECT_TRUE(P_CheckSight(&At(a, 10 * U, 10 * U, 0, 56 * U), &At(b, 200 * U, 200 * U, 0, 56 * U)));
}

TEST_F(Sight, OneSidedLinesAndClosedGapsBlock) {
  Load();
  Lines[TWO_ROOMS_SHARED_LINE].flags &= ~ML_TWOSIDED;
  EXPECT_FALSE(Sees(128 * U, 0, 56 * U, 384 * U, 0, 56 * U));
  Load();
  Sectors[1].CeilingHeight = 0;
  EXPECT_FALSE(Sees(128 * U, 0, 56 * U, 384 * U, 0, 0));
  Sectors[1].FloorHeight = Sectors[1].CeilingHeight = 64 * U;
  EXPECT_FALSE(Sees(128 * U, 0, 56 * U, 384 * U, 0, 0));
  Sectors[1].FloorHeight = 0;
  Sectors[1].CeilingHeight = 128 * U;
  EXPECT_TRUE(Sees(128 * U, 0, 56 * U, 384 * U, 0, 0));
}

// A ledge of 64 units at the shared line, half way: the eye at 48 units sees
// over it a target whose top is above the line from the eye over the edge.
TEST_F(Sight, AWindowBlocksATargetAtOrUnderTheLineFromTheEyeOverItsEdge) {
  TMapSector ledge;
  ledge.floor = 64;
  Load({}, ledge);
  EXPECT_FALSE(Sees(128 * U, 0, 64 * U, 384 * U, 64 * U, 16 * U));
  EXPECT_TRUE(Sees(128 * U, 0, 64 * U, 384 * U, 64 * U, 16 * U + 1));
  // A lintel the other way: ceilings 128 and 80, the eye at 48 units.
  TMapSector lintel;
  lintel.ceiling = 80;
  Load({}, lintel);
  // Bottom slope (target z - eye) must stay under the top slope 2 x (80 - 48).
  EXPECT_TRUE(Sees(128 * U, 0, 64 * U, 384 * U, 112 * U - 1, 8 * U));
  EXPECT_FALSE(Sees(128 * U, 0, 64 * U, 384 * U, 112 * U, 8 * U));
}

TEST_F(Sight, InOneSectorWithASlabOnlyTheSameFloorLevelSees) {
  Load();
  Sectors[0].MidSector = 2;
  EXPECT_TRUE(Sees(40 * U, 56 * U, 16 * U, 200 * U, 56 * U, 16 * U));
  EXPECT_TRUE(Sees(40 * U, 0, 16 * U, 200 * U, 0, 16 * U));
  EXPECT_FALSE(Sees(40 * U, 0, 16 * U, 200 * U, 56 * U, 16 * U));
  EXPECT_FALSE(Sees(40 * U, 56 * U, 16 * U, 200 * U, 0, 16 * U));
}

// The slab 32..56 in A; the looker in B.
TEST_F(Sight, ASlabInTheTargetsSectorStandsBetweenLevels) {
  struct {
    const char* what;
    fixed_t lookerz, lookerh, targetz, targeth;
    bool seen;
  } rows[] = {
      {"both under it", 0, 16 * U, 0, 16 * U, true},
      {"looker under it, target on it", 0, 16 * U, 56 * U, 16 * U, false},
      {"looker on it, target under it", 56 * U, 16 * U, 0, 16 * U, false},
      {"looker under it, target on it: the exchanged test", 0, 40 * U, 56 * U, 16 * U, false},
      {"the eye inside it at the line", 0, 64 * U, 0, 16 * U, false},
      {"both above it", 60 * U, 16 * U, 60 * U, 16 * U, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Load();
    Sectors[0].MidSector = 2;
    EXPECT_EQ(Sees(384 * U, row.lookerz, row.lookerh, 128 * U, row.targetz, row.targeth), row.seen);
  }
}

TEST_F(Sight, ASlabInTheLookersSectorStandsBetweenLevelsToo) {
  Load();
  Sectors[0].MidSector = 2;
  EXPECT_FALSE(Sees(128 * U, 0, 16 * U, 384 * U, 60 * U, 16 * U));
  EXPECT_FALSE(Sees(128 * U, 60 * U, 16 * U, 384 * U, 0, 16 * U));
  EXPECT_TRUE(Sees(128 * U, 0, 16 * U, 384 * U, 0, 16 * U));
}

TEST_F(Sight, WithoutNodesSubsectorZeroHoldsEverySeg) {
  TMapBuilder map;
  map.AddPolygon({{0, 0}, {0, 256}, {256, 256}, {256, 0}});
  map.AddPolygon({{512, 0}, {512, 256}, {768, 256}, {768, 0}});
  LoadGeometry(map);
  ASSERT_EQ(NumNodes, 0);
  mobj_t a, b, c;
  At(a, 64 * U, 64 * U, 0, 56 * U);
  At(b, 200 * U, 200 * U, 0, 56 * U);
  At(c, 600 * U, 64 * U, 0, 56 * U);
  c.subsector = &Subsectors[0];
  EXPECT_TRUE(P_CheckSight(&a, &b));
  EXPECT_FALSE(P_CheckSight(&a, &c));
}

TEST_F(Sight, FromAPointTheEyeIsThePointAndOnlyTheNoRejectFormSkipsTheTable) {
  reject = "\x02";  // A cannot see B
  TMapSector ledge;
  ledge.floor = 64;
  Load({}, ledge);
  mobj_t target;
  At(target, 384 * U, 128 * U, 64 * U, 16 * U);
  EXPECT_FALSE(P_CheckSightFromPoint(128 * U, 128 * U, 70 * U, &target));
  EXPECT_TRUE(P_CheckSightFromPointNoReject(128 * U, 128 * U, 70 * U, &target));
  // From B itself, the point's eye is its own z.
  At(target, 128 * U, 128 * U, 0, 16 * U);
  EXPECT_TRUE(P_CheckSightFromPoint(384 * U, 128 * U, 200 * U, &target));
  EXPECT_FALSE(P_CheckSightFromPoint(384 * U, 128 * U, 64 * U, &target));
  // The chase camera's eye is z plus three quarters of the target's height:
  // z = 52 puts it at 64, level with the ledge.
  EXPECT_FALSE(P_CheckSightFromPointNoReject(384 * U, 128 * U, 52 * U, &target));
  EXPECT_TRUE(P_CheckSightFromPointNoReject(384 * U, 128 * U, 188 * U, &target));
}

}  // namespace

namespace {

TEST_F(Sight, ATreeLeadingBackIntoItselfIsFatalInsteadOfEndless) {
  Load();
  mobj_t looker, target;
  At(looker, 384 * U, 128 * U, 0, 56 * U);
  At(target, 128 * U, 128 * U, 0, 56 * U);
  Nodes[0].children[0] = 0;
  EXPECT_EQ(FatalText([&] { P_CheckSight(&looker, &target); }), "P_CheckSight(): node 0 out of the tree");
  Nodes[0].children[0] = NF_SUBSECTOR | 9;
  EXPECT_EQ(FatalText([&] { P_CheckSight(&looker, &target); }), "P_CheckSight(): subsector 9 out of range");
}

}  // namespace

namespace {

// The benchmark's kind of map: rooms joined by two-sided lines.
TEST_F(Sight, AcrossJoinedRoomsOnlyAClosedRoomOnTheWayBlocks) {
  LoadGeometry(ConnectedRoomGrid(4, 3, 128, [](int32_t c, int32_t r) -> int16_t {
    return c == 2 && r == 1 ? 256 : static_cast<int16_t>(c * 8);
  }));
  mobj_t looker, target;
  At(looker, 64 * U, 192 * U, 0, 56 * U);
  struct {
    fixed_t x, y;
    bool seen;
  } rows[] = {
      {192 * U, 192 * U, true},   // the next room east
      {448 * U, 192 * U, false},  // beyond the closed room
      {448 * U, 352 * U, true},   // diagonally past it, north
      {448 * U, 32 * U, true},    // and south
      {64 * U, 320 * U, true},    // the room north
  };
  for (const auto& row : rows) {
    At(target, row.x, row.y, R_PointInSubSector(row.x, row.y)->Sector->FloorHeight, 56 * U);
    EXPECT_EQ(P_CheckSight(&looker, &target), row.seen) << (row.x >> 16) << ", " << (row.y >> 16);
    EXPECT_EQ(P_CheckSight(&target, &looker), row.seen) << (row.x >> 16) << ", " << (row.y >> 16);
  }
}

}  // namespace
