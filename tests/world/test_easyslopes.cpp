// Sloped planes and flat rotations from marker things.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mobj_fixture.h"
#include "world/p_level.h"
#include "world/p_mapfixups.h"
#include "world/p_slopes.h"

namespace {

// Checks that marker things tilt sector planes or turn their flats. The fixture spawns a marker
// whose spawn record holds the type and height offset, a test runs P_SetupEasySlopes or
// P_AdjustEasyAngle, and the result is read back from Sectors and Lines. Geometry has to be loaded
// and the markers spawned before that call. One map covers markers that tilt their own sector, the
// other a marker that tilts the triangles meeting at a vertex.
class EasySlopes : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    marker_ = NewType("Marker");
  }
  // A marker of the editor type whose spawn record carries the height offset;
  // the object's own angle is something else on purpose.
  mobj_t* Marker(int16_t type, int16_t offset, int16_t x, int16_t y) {
    // The object is placed in fixed point while its record keeps whole map units, hence the factor
    // here and none below.
    mobj_t* mo = Spawn(marker_, ONFLOORZ, x * U, y * U);
    mo->spawnpoint = {};
    mo->spawnpoint.x = x;
    mo->spawnpoint.y = y;
    mo->spawnpoint.type = type;
    mo->spawnpoint.angle = offset;
    mo->angle = 0x12345678;
    return mo;
  }
  int32_t marker_ = 0;
};

// The square room of 256 with floor 16 and ceiling 128.
class OwnSectorSlopes : public EasySlopes {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    map.AddPolygon({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, TMapSector{16, 128});
    return map;
  }
};

// The three corner heights fix the plane. With 64 at (256,0) the change at x = 128 is 32: floor 16
// + 32 = 48 or 16 - 32 = -16, ceiling 128 + 32 = 160 or 128 - 32 = 96.
TEST_F(OwnSectorSlopes, ThreeMarkersOfASectorSlopeItsPlaneThroughTheirNearestVertices) {
  struct {
    const char* what;
    int16_t type;
    int16_t offsets[3];
    uint32_t flag;
    fixed_t at128x200;  // the plane's height at (128, 200)
  } rows[] = {
      // Corners (0,0), (256,0), (0,256): floor 16 + 0, 16 + 64, 16 + 0 is z = 16 + x/4.
      {"1250 raises the floor", EASYSLOPE_FLOORUP, {0, 64, 0}, SECF_SLOPEDFLOOR, 48 * U},
      {"1251 lowers it", EASYSLOPE_FLOORDOWN, {0, 64, 0}, SECF_SLOPEDFLOOR, -16 * U},
      {"1252 raises the ceiling", EASYSLOPE_CEILUP, {0, 64, 0}, SECF_SLOPEDCEILING, 160 * U},
      {"1253 lowers it", EASYSLOPE_CEILDOWN, {0, 64, 0}, SECF_SLOPEDCEILING, 96 * U},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Fresh geometry and thinkers, or the slope and markers of the row before would count in this
    // one.
    LoadGeometry(Map());
    P_InitThinkers();
    Marker(row.type, row.offsets[0], 8, 8);
    Marker(row.type, row.offsets[1], 250, 6);
    Marker(row.type, row.offsets[2], 6, 250);
    // A fourth marker is one too many and changes nothing.
    Marker(row.type, 128, 250, 250);
    P_SetupEasySlopes();
    sector_t* sector = &Sectors[0];
    EXPECT_EQ(sector->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING), row.flag);
    const fixed_t height = row.flag == SECF_SLOPEDFLOOR ? P_FloorHeight(sector, 128 * U, 200 * U)
                                                        : P_CeilingHeight(sector, 128 * U, 200 * U);
    EXPECT_EQ(height, row.at128x200);
    EXPECT_EQ(sector->slopeline, sector->lines[0]);
    EXPECT_NE(sector->lines[0]->renderflags & LRF_SLOPED, 0u);
  }
}

// Floor and ceiling count apart: of five markers the floor has two, and the ceiling's three fall
// on two corners. Neither set fixes a plane.
TEST_F(OwnSectorSlopes, TwoMarkersOrThreeInALineLeaveThePlaneFlat) {
  Marker(EASYSLOPE_FLOORUP, 64, 8, 8);
  Marker(EASYSLOPE_FLOORUP, 0, 250, 6);
  // The third nearest to (0,0) again: two points at one vertex.
  Marker(EASYSLOPE_CEILUP, 0, 8, 8);
  Marker(EASYSLOPE_CEILUP, 0, 250, 6);
  Marker(EASYSLOPE_CEILUP, 32, 4, 4);
  P_SetupEasySlopes();
  EXPECT_EQ(Sectors[0].flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING), 0u);
  EXPECT_EQ(P_FloorHeight(&Sectors[0], 128 * U, 128 * U), 16 * U);
  EXPECT_EQ(Sectors[0].slopeline, nullptr);
}

// The turn comes from the object's angle, not from the record's, which is 0 here; the origin is
// the marker's position, not a vertex.
TEST_F(OwnSectorSlopes, AngleMarkersSetTheFlatRotationAndOriginOfTheirSector) {
  mobj_t* floor = Marker(EASYANGLE_FLOOR, 0, 40, 50);
  floor->angle = 0x40000000;
  mobj_t* ceiling = Marker(EASYANGLE_CEILING, 0, 60, 70);
  ceiling->angle = 0x20000000;
  P_AdjustEasyAngle();
  const sector_t& s = Sectors[0];
  EXPECT_EQ(s.FloorAngle, 0x40000000u);
  EXPECT_EQ(s.FloorAngleX, 40 * U);
  EXPECT_EQ(s.FloorAngleY, 50 * U);
  EXPECT_EQ(s.CeilingAngle, 0x20000000u);
  EXPECT_EQ(s.CeilingAngleX, 60 * U);
  EXPECT_EQ(s.CeilingAngleY, 70 * U);
}

// Triangle A (sector 0): (0,0), (128,0), (0,128); triangle B (sector 1):
// (0,0), (0,-128), (128,0), sharing the two-sided line (0,0)-(128,0); a
// square (sector 2) and a far triangle (sector 3) touching (0,0) or nothing.
class VertexSlopes : public EasySlopes {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    // Added first so that the triangles are sectors 0 and 1 and the polygons below become 2 and 3.
    for (int32_t i = 0; i < 2; i++) map.AddSector();
    map.AddVertex(0, 0);
    map.AddVertex(128, 0);
    map.AddVertex(0, 128);
    map.AddVertex(0, -128);
    map.AddTwoSided(0, 1, 0, 1);
    map.AddWall(1, 2, 0);
    map.AddWall(2, 0, 0);
    map.AddWall(0, 3, 1);
    map.AddWall(3, 1, 1);
    map.AddPolygon({{0, 0}, {-128, 0}, {-128, -128}, {0, -128}});
    map.AddPolygon({{512, 512}, {640, 512}, {512, 640}});
    return map;
  }
};

TEST_F(VertexSlopes, AVertexMarkerSlopesEveryTriangleAtItsVertexThroughTheirOwnFloors) {
  // Spawned in sector 0 (the one subsector is sector 0's), nearest (0,0).
  Marker(EASYSLOPE_VERTEXFLOORUP, 64, 4, 4);
  P_SetupEasySlopes();
  // With 64 at the vertex and 0 at the other corners the floor is 64 - x/2 - y/2, so 64 - 16 - 16
  // = 32; triangle B mirrors it.
  EXPECT_EQ(P_FloorHeight(&Sectors[0], 32 * U, 32 * U), 32 * U);
  EXPECT_EQ(P_FloorHeight(&Sectors[1], 32 * U, -32 * U), 32 * U);
  EXPECT_EQ(Sectors[2].flags & SECF_SLOPEDFLOOR, 0u) << "four lines are no triangle";
  EXPECT_EQ(Sectors[3].flags & SECF_SLOPEDFLOOR, 0u) << "not at the vertex";
  EXPECT_EQ(Sectors[0].flags & SECF_SLOPEDCEILING, 0u);
  EXPECT_NE(Lines[0].flags & ML_NODESLOPED, 0) << "the two-sided line";
  EXPECT_EQ(Lines[1].flags & ML_NODESLOPED, 0);
}

TEST_F(VertexSlopes, CeilingMarkersSlopeCeilingsAndTwoAtOneVertexLeaveItFlat) {
  Marker(EASYSLOPE_VERTEXCEILDOWN, 64, 4, 4);
  P_SetupEasySlopes();
  // 128 - 64 at (0,0), 128 at the others.
  EXPECT_EQ(P_CeilingHeight(&Sectors[0], 32 * U, 32 * U), 96 * U);
  EXPECT_EQ(Sectors[0].flags & SECF_SLOPEDFLOOR, 0u);

  LoadGeometry(Map());
  P_InitThinkers();
  // Both are nearest to (0,0). Neither offset wins and they are not added up: the floor stays at
  // 0.
  Marker(EASYSLOPE_VERTEXFLOORUP, 64, 4, 4);
  Marker(EASYSLOPE_VERTEXFLOORUP, 32, 2, 2);
  P_SetupEasySlopes();
  EXPECT_EQ(Sectors[0].flags & SECF_SLOPEDFLOOR, 0u);
  EXPECT_EQ(P_FloorHeight(&Sectors[0], 32 * U, 32 * U), 0);
  EXPECT_EQ(Lines[0].flags & ML_NODESLOPED, 0);
}

}  // namespace
