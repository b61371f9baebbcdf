// The RMAP extras of a map: sector transforms, slopes, flat rotations, game
// flags of sectors and walls, the coordinate wrap; and the plane setters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "world/p_heightnodes.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_planesetters.h"
#include "world/p_rmap.h"
#include "world/p_slopes.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// Sector 0: the triangle (0,0) (128,0) (0,128), floor 0, ceiling 128.
// Sector 1: a long polygon far off, so that there are 190 lines.
TMapBuilder RmapMap(const std::string& rmap = {}) {
  TMapBuilder map;
  TMapSector triangle;
  triangle.floor = 0;
  triangle.ceiling = 128;
  map.AddPolygon({{0, 0}, {128, 0}, {0, 128}}, triangle);
  std::vector<TMapVertex> corners;
  // These 185 corners run from x 1000 to 1736. With the two below, the polygon has 187 lines, and
  // the triangle's 3 make 190.
  for (int16_t i = 0; i < 185; i++) corners.push_back({static_cast<int16_t>(1000 + 4 * i), 0});
  corners.push_back({1740, 256});
  corners.push_back({1000, 256});
  map.AddPolygon(corners);
  // Without text the map gets no RMAP lump at all.
  if (!rmap.empty()) map.SetLump(ML_RMAP, "RMAP", rmap);
  return map;
}

// Loads the two-sector map and runs the RMAP reader on it. The reader can turn on the global
// GameCoordinateWrap, so the fixture clears it before and after each test, or one test's wrap
// would reach the next.
class Rmap : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    GameCoordinateWrap = false;
  }
  void TearDown() override {
    GameCoordinateWrap = false;
    TWorldTest::TearDown();
  }
  // The map's geometry with its RMAP lump read; returns the marker.
  int32_t Load(const std::string& rmap) {
    // Geometry comes first, as the keywords write into sectors and lines that must already exist.
    const int32_t marker = LoadGeometry(RmapMap(rmap));
    P_LoadRMAP(P_GetGameLump(marker + ML_RMAP, "RMAP"));
    return marker;
  }
  sector_t& S(int32_t i) { return Sectors[i]; }
};

TEST_F(Rmap, TheMapHasTheLinesTheTestsName) {
  LoadGeometry(RmapMap());
  ASSERT_EQ(NumSectors, 2);
  ASSERT_EQ(NumLines, 190);
  // The loader's defaults the keywords replace.
  EXPECT_EQ(S(1).xmul, 1);
  EXPECT_EQ(S(1).ymul, 1);
  EXPECT_EQ(S(1).xadd, 0);
  EXPECT_EQ(S(1).yadd, 0);
}

TEST_F(Rmap, SectorKeywordsWriteTheirFieldsCaseInsensitivelyFromSectorZeroOn) {
  // No SECTORID comes first, so these words go to sector 0. The unknown word and its number are
  // passed over without stopping the reader.
  Load("xmul 3 XAdd -7 unknown 12 YMUL 5 YADD 9 SectorFlags 77\n"
       "FLOORANGLE 512 CEILINGANGLE 4294967295 FLOORANGLE_X 11 FLOORANGLE_Y 12 CEILINGANGLE_X 13 CEILINGANGLE_Y 14\n"
       "SECTORID 1 FLOORANGLE 2048 HEIGHTNODESX 1 2 3 HEIGHTNODESY 4 5 6 FLOORHEIGHTS 7 8 9 XMUL 2\n");
  const sector_t& s0 = S(0);
  EXPECT_EQ(s0.xmul, 3);
  EXPECT_EQ(s0.xadd, -7);
  EXPECT_EQ(s0.ymul, 5);
  EXPECT_EQ(s0.yadd, 9);
  EXPECT_EQ(s0.gamesectorflags, 77);
  // Angles are given in 2048 steps to the circle and shifted up by 21 bits: 512 becomes a quarter
  // turn.
  EXPECT_EQ(s0.FloorAngle, 0x40000000u);
  // The shift drops the bits above 32, so the largest input keeps its low 11 bits, giving
  // 0xFFE00000.
  EXPECT_EQ(s0.CeilingAngle, 0xFFE00000u);
  EXPECT_EQ(s0.rmapvalues[RMAP_FLOORANGLEX], 11);
  EXPECT_EQ(s0.rmapvalues[RMAP_FLOORANGLEY], 12);
  EXPECT_EQ(s0.rmapvalues[RMAP_CEILINGANGLEX], 13);
  EXPECT_EQ(s0.rmapvalues[RMAP_CEILINGANGLEY], 14);
  // The rotation centre fields are the map objects' business, not RMAP's.
  EXPECT_EQ(s0.FloorAngleX, 0);
  const sector_t& s1 = S(1);
  // 2048 is a whole turn and wraps to 0.
  EXPECT_EQ(s1.FloorAngle, 0u);
  EXPECT_EQ(s1.xmul, 2);
  EXPECT_EQ(s1.ymul, 1);
  // Node x, node y and floor heights lie next to each other in rmapvalues, three numbers each, so
  // one range covers all nine.
  const std::vector<int32_t> nodes(s1.rmapvalues + RMAP_NODESX, s1.rmapvalues + RMAP_FLOORHEIGHTS + 3);
  EXPECT_EQ(nodes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Height nodes alone slope nothing.
  EXPECT_EQ(s1.flags & (SECF_SLOPEDFLOOR | SECF_FLOORNODES), 0u);
}

TEST_F(Rmap, WallKeywordsWriteTheCurrentLineOnly) {
  Load("WALLID 184 LINEBRIEFINGIGNORE WALLHITPOINTS 250 WALLTRIGGER 6\n"
       "WALLID 3 WALLFLAGS 1024 wallid 0 linebriefingignore\n");
  for (int32_t i = 0; i < NumLines; i++) {
    SCOPED_TRACE(i);
    const line_t& line = Lines[i];
    EXPECT_EQ((line.wallflags & WF_NOBRIEFING) != 0, i == 184 || i == 0);
    EXPECT_EQ(line.wallhitpoints, i == 184 ? 250 : 0);
    EXPECT_EQ(line.walltrigger, i == 184 ? 6 : 0);
    if (i == 3) {
      EXPECT_EQ(line.wallflags, 1024u);
    }
  }
}

// After a bad id the keywords still consume their numbers but write nowhere. Even YADD -4096,
// which would otherwise turn on the wrap, has no effect.
TEST_F(Rmap, AnIdOutsideTheArraysWritesNothingUntilAValidOne) {
  struct {
    const char* text;
  } rows[] = {{"SECTORID 2"}, {"SECTORID -1"}, {"SECTORID 2147483647"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Loading again for each row gives it fresh sectors and lines.
    Load(std::string(row.text) + " XMUL 4 YADD -4096 FLOORSLOPE 1 2 3 4 CEILINGHEIGHTS 1 2 3 WALLID 190 WALLFLAGS 9 "
                                 "WALLID -5 LINEBRIEFINGIGNORE WALLHITPOINTS 3");
    for (int32_t i = 0; i < NumSectors; i++) {
      EXPECT_EQ(S(i).xmul, 1);
      EXPECT_EQ(S(i).flags, 0u);
    }
    EXPECT_FALSE(GameCoordinateWrap);
    for (int32_t i = 0; i < NumLines; i++) {
      EXPECT_EQ(Lines[i].wallhitpoints, 0);
      EXPECT_EQ(Lines[i].wallflags & (WF_NOBRIEFING | 9u), 0u);
    }
  }
  // Reading goes on past the bad id: XMUL 4 is dropped, and XMUL 6 reaches sector 1.
  P_ParseRMAP("SECTORID 5 XMUL 4 SECTORID 1 XMUL 6");
  EXPECT_EQ(S(0).xmul, 1);
  EXPECT_EQ(S(1).xmul, 6);
}

TEST_F(Rmap, SlopeKeywordsStoreTheScaledPlaneTheirNumbersAndTheirFlags) {
  // Each number is divided by -393216. The first gives a, the third b and the fourth d: -1179648
  // becomes 3. The second is the height's factor and is stored inverted: -786432 becomes 2, then
  // 0.5.
  Load("FLOORSLOPE 393216 -786432 196608 -1179648 CEILINGSLOPE 1 0 3 4");
  const sector_t& s = S(0);
  EXPECT_EQ(s.floorplane.a, -1.0f);
  EXPECT_EQ(s.floorplane.b, -0.5f);
  EXPECT_EQ(s.floorplane.ic, 0.5f);
  EXPECT_EQ(s.floorplane.d, 3.0f);
  EXPECT_EQ(s.ceilingplane.a, -1.0f / 393216.0f);
  // A height factor of 0 divided by a negative number is minus zero, and its inverse is minus
  // infinity. The keyword stores it without complaint.
  EXPECT_EQ(s.ceilingplane.ic, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.flags, SECF_SLOPEDFLOOR | SECF_FLOORNODES | SECF_SLOPEDCEILING | SECF_CEILINGNODES);
  const std::vector<int32_t> values(s.rmapvalues + RMAP_FLOORSLOPE, s.rmapvalues + RMAP_CEILINGSLOPE + 4);
  // The raw numbers are kept too. The two zeros in the middle are entries between the two slopes
  // that neither keyword writes.
  EXPECT_EQ(values, (std::vector<int32_t>{393216, -786432, 196608, -1179648, 0, 0, 1, 0, 3, 4}));
}

// The unit transform puts the height nodes at the triangle's corners.
constexpr const char* kNodes = "HEIGHTNODESX 0 128 0 HEIGHTNODESY 0 0 128 ";

TEST_F(Rmap, FloorSlopeAndHeightNodesGiveTheFloorPlaneAtSetUp) {
  // FLOORSLOPE marks the floor as sloped, and the nodes then supply the real plane: heights 64, 0,
  // 0 at the corners give z = 64 - (x + y) / 2, which is 32 at (32, 32).
  Load(std::string("FLOORSLOPE 0 1 0 0 ") + kNodes + "FLOORHEIGHTS 64 0 0");
  P_SetupSlopes();
  EXPECT_TRUE(S(0).flags & SECF_SLOPEDFLOOR);
  EXPECT_EQ(P_FloorHeight(&S(0), 32 * U, 32 * U), 32 * U);
  EXPECT_EQ(P_FloorHeight(&S(0), 0, 0), 64 * U);
  EXPECT_NE(Lines[0].renderflags & LRF_SLOPED, 0u);
}

TEST_F(Rmap, TheTransformMovesTheHeightNodes) {
  // Game x 0, 64, 0 doubled and game y 64, 64, 192 shifted down by 64.
  Load("FLOORSLOPE 0 1 0 0 XMUL 2 YADD -64 HEIGHTNODESX 0 64 0 HEIGHTNODESY 64 64 192 FLOORHEIGHTS 64 0 0");
  P_SetupSlopes();
  EXPECT_EQ(P_FloorHeight(&S(0), 32 * U, 32 * U), 32 * U);
}

TEST_F(Rmap, NodesInALineKeepTheFloorFlatAtSetUp) {
  // The three nodes all have y 0, so no single plane runs through them. Set-up drops both flags
  // and the floor stays at its flat height of 0.
  Load("FLOORSLOPE 0 1 0 0 HEIGHTNODESX 0 64 128 HEIGHTNODESY 0 0 0 FLOORHEIGHTS 64 0 0");
  P_SetupSlopes();
  EXPECT_EQ(S(0).flags & (SECF_SLOPEDFLOOR | SECF_FLOORNODES), 0u);
  EXPECT_EQ(P_FloorHeight(&S(0), 32 * U, 32 * U), 0);
}

TEST_F(Rmap, CeilingHeightsComputeTheCeilingPlaneAtOnceFromWhatWasReadSoFar) {
  // The transform given after the heights is not part of the plane.
  Load(std::string(kNodes) + "CEILINGHEIGHTS 64 0 0 XMUL 1000");
  sector_t& s = S(0);
  // CEILINGHEIGHTS stores a plane but marks nothing, so the test sets the flag itself to make
  // P_CeilingHeight use that plane.
  EXPECT_EQ(s.flags, 0u);
  s.flags |= SECF_SLOPEDCEILING;
  EXPECT_EQ(P_CeilingHeight(&s, 32 * U, 32 * U), 32 * U);
  // Nodes in a line store nothing.
  const secplane_t before = s.ceilingplane;
  P_ParseRMAP("HEIGHTNODESX 0 1 2 HEIGHTNODESY 0 1 2 CEILINGHEIGHTS 5 6 7");
  // Compared byte by byte, so a change to any coefficient would show.
  EXPECT_EQ(std::memcmp(&before, &s.ceilingplane, sizeof before), 0);
}

TEST_F(Rmap, AMissingOrBadNumberStopsTheReadingWithAWarning) {
  // In each row XMUL is stored before the bad number and stays. YMUL keeps its default of 1, since
  // nothing after the failure is read. The bad numbers are a word, an end of text, a lone minus
  // sign and a value too large for 32 bits.
  struct {
    const char* text;
    int32_t xmul, ymul;
  } rows[] = {
      {"XMUL 2 XADD foo YMUL 3", 2, 1},
      {"XMUL 2 HEIGHTNODESX 1 2", 2, 1},
      {"XMUL 2 FLOORANGLE -x YMUL 3", 2, 1},
      {"XMUL 2 YMUL 99999999999", 2, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // The words before the error do write, so each row starts from a fresh map.
    LoadGeometry(RmapMap());
    TCapturePrint print;
    P_ParseRMAP(row.text);
    EXPECT_EQ(S(0).xmul, row.xmul);
    EXPECT_EQ(S(0).ymul, row.ymul);
    EXPECT_NE(print.Text().find("P_LoadRMAP(): Number expected after"), std::string::npos) << print.Text();
  }
}

TEST_F(Rmap, NoLumpChangesNothing) {
  LoadGeometry(RmapMap());
  // -1 stands for a lump that was not found.
  P_LoadRMAP(-1);
  EXPECT_EQ(S(0).xmul, 1);
  EXPECT_EQ(S(0).flags, 0u);
}

TEST_F(Rmap, YaddMinus4096TurnsOnTheWrapOfGameCoordinates) {
  // One off the special value, to show that -4096 alone turns the wrap on.
  Load("SECTORID 1 YADD -4095");
  EXPECT_FALSE(GameCoordinateWrap);
  struct {
    int32_t x, y, mapx, mapy;
  } rows[] = {{50000, 10, -32767 + 50000, -10}, {100, 10, -32667, -10}};
  // Without the wrap, map x is the game's x less 32767 and map y is the game's y negated.
  for (const auto& row : rows) {
    EXPECT_EQ(TZ_GameToMapX(row.x), row.mapx);
    EXPECT_EQ(TZ_GameToMapY(row.x, row.y), row.mapy);
  }
  P_ParseRMAP("SECTORID 1 YADD -4096");
  EXPECT_TRUE(GameCoordinateWrap);
  struct {
    int32_t x, y, mapx, mapy;
  } wrapped[] = {{50000, 10, -15536, -4106}, {48001, 0, 48001 - 65536, -4096}, {48000, 10, 15233, -10},
                 {100, 10, -32667, -10}};
  // With the wrap, an x above 48000 has 65536 taken off instead, and its y a further 4096: (50000,
  // 10) becomes (-15536, -4106). 48000 itself is still converted the plain way. This is why the y
  // conversion needs x as well.
  for (const auto& row : wrapped) {
    SCOPED_TRACE(row.x);
    EXPECT_EQ(TZ_GameToMapX(row.x), row.mapx);
    EXPECT_EQ(TZ_GameToMapY(row.x, row.y), row.mapy);
  }
}

TEST(PlaneThroughPoints, GivesTheCoefficientsInSinglePrecisionAndRefusesVerticalPlanes) {
  // The nines make sure that every coefficient checked below was really written.
  secplane_t plane{9, 9, 9, 9};
  ASSERT_TRUE(P_PlaneThroughPoints(plane, {0, 0, 64}, {128, 0, 0}, {0, 128, 0}));
  // The edges (128, 0, -64) and (0, 128, -64) have the cross product (8192, 8192, 16384). The last
  // part is stored inverted as ic, and d is -(16384 * 64) = -1048576.
  EXPECT_EQ(plane.a, 8192.0f);
  EXPECT_EQ(plane.b, 8192.0f);
  EXPECT_EQ(plane.ic, 1.0f / 16384.0f);
  EXPECT_EQ(plane.d, -1048576.0f);
  const secplane_t before = plane;
  // Seen from above, these points lie on one line, so the plane is vertical and has no height
  // factor to invert. The next call repeats one x and y, with the same result.
  EXPECT_FALSE(P_PlaneThroughPoints(plane, {0, 0, 0}, {1, 1, 5}, {2, 2, 9}));
  EXPECT_FALSE(P_PlaneThroughPoints(plane, {3, 3, 0}, {3, 3, 5}, {7, 1, 9}));
  EXPECT_EQ(std::memcmp(&before, &plane, sizeof before), 0);
}

// Starts from the map without RMAP data, so the slopes and flags seen here come from the setters.
class PlaneSetters : public Rmap {
 protected:
  void SetUp() override {
    Rmap::SetUp();
    LoadGeometry(RmapMap());
  }
  // One setter by plane: the floor's or the ceiling's.
  static void Set(bool floor, int32_t sector, const fixed_t (&p)[9]) {
    (floor ? P_SetFloorSlope : P_SetCeilingSlope)(sector, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  }
};

TEST_F(PlaneSetters, ThreePointsSlopeThePlaneMarkItAndRefitTheObjects) {
  struct {
    bool floor;
    uint32_t sloped, script;
  } rows[] = {{true, SECF_SLOPEDFLOOR, SECF_SCRIPTFLOOR}, {false, SECF_SLOPEDCEILING, SECF_SCRIPTCEILING}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.floor ? "floor" : "ceiling");
    // A fresh map for each row, so the floor's slope cannot affect the ceiling's checks.
    LoadGeometry(RmapMap());
    sector_t& s = S(0);
    mobj_t mo{};
    mo.x = mo.y = 32 * U;
    mo.z = 200 * U;
    mo.flags = 0;
    mo.gravity = U;
    // Linked by hand as the sector's one object, so the setter has something to refit.
    s.thinglist = &mo;
    // z = 96 - x / 2 at the three points, in map units.
    Set(row.floor, 0, {0, 0, 96 * U, 128 * U, 0, 32 * U, 0, 128 * U, 96 * U});
    EXPECT_EQ(s.flags & (row.sloped | row.script), row.sloped | row.script);
    EXPECT_EQ(s.slopeline, s.lines[0]);
    EXPECT_NE(s.lines[0]->renderflags & LRF_SLOPED, 0u);
    const fixed_t height = row.floor ? P_FloorHeight(&s, 32 * U, 32 * U) : P_CeilingHeight(&s, 32 * U, 32 * U);
    // 96 - 32 / 2 = 80. The object stands at the same x and y, so its own floor or ceiling height
    // must agree.
    EXPECT_EQ(height, 80 * U);
    EXPECT_EQ(row.floor ? mo.floorz : mo.ceilingz, 80 * U);
    // The wall slopes follow the new plane.
    const float* slope = row.floor ? Lines[0].floorzslope : Lines[0].ceilingzslope;
    EXPECT_NEAR(slope[0], 0.5f, 1e-4);
    // The object lives on the stack and must leave the list before it goes out of scope.
    s.thinglist = nullptr;
  }
}

TEST_F(PlaneSetters, EqualHeightsFlattenThePlaneAtThatHeight) {
  for (bool floor : {true, false}) {
    SCOPED_TRACE(floor);
    sector_t& s = S(0);
    Set(floor, 0, {0, 0, 96 * U, 128 * U, 0, 32 * U, 0, 128 * U, 96 * U});
    // Set by hand to show that flattening clears the slope and script flags but leaves this one.
    s.flags |= SECF_FLOORNODES;
    // The heights decide, not the places: three points at 40 units make a flat plane wherever they
    // lie.
    Set(floor, 0, {0, 0, 40 * U, 128 * U, 0, 40 * U, 5 * U, 7 * U, 40 * U});
    const uint32_t gone = floor ? SECF_SLOPEDFLOOR | SECF_SCRIPTFLOOR : SECF_SLOPEDCEILING | SECF_SCRIPTCEILING;
    EXPECT_EQ(s.flags & gone, 0u);
    EXPECT_NE(s.flags & SECF_FLOORNODES, 0u);
    EXPECT_EQ(floor ? s.FloorHeight : s.CeilingHeight, 40 * U);
    // The map is not loaded again between the passes, so the flags are cleared for the ceiling's
    // turn.
    s.flags = 0;
  }
}

TEST_F(PlaneSetters, AnOutsideSectorOrAVerticalPlaneChangesNothing) {
  for (bool floor : {true, false})
    for (int32_t sector : {-1, 2, 0}) {
      SCOPED_TRACE(sector);
      const secplane_t floorplane = S(0).floorplane, ceilingplane = S(0).ceilingplane;
      // Sector 0 gets three points on one vertical plane.
      Set(floor, sector, {0, 0, 96 * U, 64 * U, 64 * U, 32 * U, 128 * U, 128 * U, 0});
      // Both planes are compared, so a setter that wrote to the wrong one would be noticed too.
      EXPECT_EQ(std::memcmp(&floorplane, &S(0).floorplane, sizeof floorplane), 0);
      EXPECT_EQ(std::memcmp(&ceilingplane, &S(0).ceilingplane, sizeof ceilingplane), 0);
      for (int32_t i = 0; i < NumSectors; i++) {
        EXPECT_EQ(S(i).flags, 0u);
        EXPECT_EQ(S(i).slopeline, nullptr);
      }
      // The flat heights must still be those the map was built with.
      EXPECT_EQ(S(0).FloorHeight, 0);
      EXPECT_EQ(S(0).CeilingHeight, 128 * U);
      EXPECT_EQ(Lines[0].renderflags & LRF_SLOPED, 0u);
    }
}

}  // namespace
