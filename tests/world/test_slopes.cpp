// Sloped planes: the floating-point environment they need, the exact heights
// of aligned planes, the slope specials, realigning and refitting.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Base/m_fixed.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_rmap.h"
#include "world/p_slopes.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

TEST(FloatEnvironment, X87RunsAt64BitPrecisionRoundingToNearestAndSseKeepsDenormals) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  EXPECT_EQ(control & 0x300, 0x300) << "precision control must be 64-bit mantissa";
  EXPECT_EQ(control & 0xC00, 0) << "rounding must be to nearest";
  EXPECT_EQ(control & 0x3F, 0x3F) << "every exception masked";
  const uint32_t csr = _mm_getcsr();
  EXPECT_EQ(csr & 0x6000u, 0u) << "SSE rounding must be to nearest";
  EXPECT_EQ(csr & 0x8000u, 0u) << "flush to zero must be off";
  EXPECT_EQ(csr & 0x0040u, 0u) << "denormals are zero must be off";
}

// A reference sector in front of the slope line a->b and the sloped sector
// behind it, a triangle up to apex; the reference closes through below.
struct TSlopeMap {
  TMapVertex a, b, apex, below;
  int16_t referencefloor, ownfloor;
  int16_t special = 389;
  int16_t referenceceiling = 1024, ownceiling = 1024;
};

TMapBuilder SlopeMap(const TSlopeMap& m) {
  TMapBuilder map;
  TMapSector reference, own;
  reference.floor = m.referencefloor;
  reference.ceiling = m.referenceceiling;
  own.floor = m.ownfloor;
  own.ceiling = m.ownceiling;
  map.AddSector(reference);
  map.AddSector(own);
  for (const TMapVertex& v : {m.a, m.b, m.apex, m.below}) map.AddVertex(v.x, v.y);
  TMapLine slope;
  slope.v1 = 0;
  slope.v2 = 1;
  slope.flags = ML_TWOSIDED;
  slope.special = m.special;
  slope.front = static_cast<uint16_t>(map.AddSide(0));
  slope.back = static_cast<uint16_t>(map.AddSide(1));
  map.AddLine(slope);
  map.AddWall(1, 2, 1);
  map.AddWall(2, 0, 1);
  map.AddWall(1, 3, 0);
  map.AddWall(3, 0, 0);
  // One subsector per sector and the slope line as the one partition, the
  // reference sector on its front.
  auto seg = [&](uint16_t v1, uint16_t v2, uint16_t line, uint16_t side) {
    return TMapSeg{v1, v2, map.SegAngle(v1, v2), line, side, 0};
  };
  map.segs = std::vector<TMapSeg>{seg(0, 1, 0, 0), seg(1, 3, 3, 0), seg(3, 0, 4, 0),
                                  seg(1, 0, 0, 1), seg(1, 2, 1, 0), seg(2, 0, 2, 0)};
  map.subsectors = std::vector<TMapSubsector>{{3, 0}, {3, 3}};
  TMapNode node;
  node.x = m.a.x;
  node.y = m.a.y;
  node.dx = static_cast<int16_t>(m.b.x - m.a.x);
  node.dy = static_cast<int16_t>(m.b.y - m.a.y);
  node.children[0] = 0x8000;
  node.children[1] = 0x8001;
  map.nodes = std::vector<TMapNode>{node};
  return map;
}

class Slopes : public TWorldTest {
 protected:
  sector_t& Reference() { return Sectors[0]; }
  sector_t& Own() { return Sectors[1]; }
  const vertex_t& V(int32_t i) { return Vertexes[i]; }
};

// The plane maths is exact to the bit: single-precision sums would give
// 78643184 at the far vertex of the second row.
TEST_F(Slopes, AlignedFloorsGiveTheGoldenHeightsAtTheLineStartAndTheFarVertex) {
  struct {
    TSlopeMap map;
    fixed_t atstart, atvertex;
  } rows[] = {
      {{{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128}, 4194304, 8388608},
      {{{-16000, 5000}, {-15000, 5100}, {-15500, 6000}, {-15500, 4000}, 1000, 1200}, 65535996, 78643196},
  };
  for (const auto& row : rows) {
    LoadGeometry(SlopeMap(row.map));
    P_SetupSlopes();
    SCOPED_TRACE(row.atvertex);
    EXPECT_TRUE(Own().flags & SECF_SLOPEDFLOOR);
    EXPECT_EQ(P_FloorHeight(&Own(), V(0).x, V(0).y), row.atstart);
    EXPECT_EQ(P_FloorHeight(&Own(), V(2).x, V(2).y), row.atvertex);
    EXPECT_EQ(Own().slopeline, &Lines[0]);
    EXPECT_EQ(Reference().slopesec, &Own());
    EXPECT_EQ(Reference().flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING), 0u);
  }
}

TEST_F(Slopes, HeightsAtAPointComeFromTheSectorHoldingIt) {
  LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128, 391}));
  Own().CeilingHeight = 512 * U;
  P_SetupSlopes();
  EXPECT_EQ(P_FloorHeightAt(V(2).x, V(2).y), 8388608);
  EXPECT_EQ(P_FloorHeightAt(64 * U, -10 * U), 64 * U);
  EXPECT_EQ(P_CeilingHeightAt(64 * U, -10 * U), 1024 * U);
  EXPECT_NEAR(P_CeilingHeightAt(V(2).x, V(2).y), 512 * U, 4);
}

TEST_F(Slopes, AFlatPlaneKeepsTheStoredHeightAnywhere) {
  LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128}));
  Own().floorplane = {1.0f, 2.0f, 3.0f, 4.0f};  // ignored without the sloped flag
  EXPECT_EQ(P_FloorHeight(&Own(), 5 * U, 7 * U), 128 * U);
  EXPECT_EQ(P_CeilingHeight(&Own(), 5 * U, 7 * U), 1024 * U);
}

TEST_F(Slopes, EqualHeightsLeaveTheSectorFlatAndTakeTheSlopedMarkFromItsFirstLine) {
  LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 128, 128}));
  Own().flags |= SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING;
  Own().lines[0]->renderflags |= LRF_SLOPED;
  P_SetupSlopes();
  EXPECT_EQ(Own().flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING), 0u);
  EXPECT_EQ(Own().lines[0]->renderflags & LRF_SLOPED, 0u);
  EXPECT_EQ(P_FloorHeight(&Own(), V(2).x, V(2).y), 128 * U);
}

TEST_F(Slopes, TheFirstLineKeepsItsSlopedMarkWhileTheSectorBeyondIsSloped) {
  LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 128, 128}));
  Reference().flags |= SECF_SLOPEDCEILING;
  Own().lines[0]->renderflags |= LRF_SLOPED;
  P_AlignSectorPlane(&Own(), &Lines[0], SECF_SLOPEDFLOOR, true);
  EXPECT_NE(Own().lines[0]->renderflags & LRF_SLOPED, 0u);
}

// Which sector and plane each special aligns; the other plane and the other
// sector keep their height-node flags.
TEST_F(Slopes, EachSlopeSpecialAlignsItsNamedPlaneOfItsNamedSide) {
  struct {
    int16_t special;
    bool back, floor, ceiling;
  } rows[] = {
      {386, false, true, false}, {387, false, false, true}, {388, false, true, true},
      {389, true, true, false},  {390, true, false, true},  {391, true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.special);
    TSlopeMap m{{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128, row.special};
    m.ownceiling = 512;
    LoadGeometry(SlopeMap(m));
    // Height nodes that make a plane, so that the node flags stay where no special aligns.
    for (int32_t i = 0; i < 2; i++) {
      Sectors[i].flags |= SECF_FLOORNODES | SECF_CEILINGNODES;
      Sectors[i].rmapvalues[RMAP_NODESX + 1] = 128;
      Sectors[i].rmapvalues[RMAP_NODESY + 2] = 128;
    }
    P_SetupSlopes();
    sector_t& named = row.back ? Own() : Reference();
    sector_t& other = row.back ? Reference() : Own();
    EXPECT_EQ((named.flags & SECF_SLOPEDFLOOR) != 0, row.floor);
    EXPECT_EQ((named.flags & SECF_SLOPEDCEILING) != 0, row.ceiling);
    EXPECT_EQ((named.flags & SECF_FLOORNODES) != 0, !row.floor);
    EXPECT_EQ((named.flags & SECF_CEILINGNODES) != 0, !row.ceiling);
    EXPECT_EQ(other.flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING), 0u);
    EXPECT_EQ(other.flags & (SECF_FLOORNODES | SECF_CEILINGNODES), SECF_FLOORNODES | SECF_CEILINGNODES);
    // Sectors with height nodes mark their two-sided lines.
    EXPECT_NE(Lines[0].flags & ML_NODESLOPED, 0);
    EXPECT_EQ(Lines[1].flags & ML_NODESLOPED, 0);
    // A floor's normal points up (1/c > 0), a ceiling's down.
    if (row.floor) EXPECT_GT(named.floorplane.ic, 0.0f);
    if (row.ceiling) EXPECT_LT(named.ceilingplane.ic, 0.0f);
    // Each plane meets the other sector's height along the slope line, to the
    // precision of its single-precision coefficients.
    if (row.floor) EXPECT_NEAR(P_FloorHeight(&named, 64 * U, 0), other.FloorHeight, 4);
    if (row.ceiling) EXPECT_NEAR(P_CeilingHeight(&named, 64 * U, 0), other.CeilingHeight, 4);
  }
}

TEST_F(Slopes, ATaggedSlopeLineTakesTheFirstSectorWithItsTagAsReference) {
  TMapBuilder map = SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128});
  TMapSector tagged;
  tagged.floor = 0;
  tagged.tag = 9;
  map.AddPolygon({{512, 512}, {576, 512}, {576, 576}}, tagged);
  map.lines[0].tag = 9;
  LoadGeometry(map);
  P_SetupSlopes();
  EXPECT_EQ(Sectors[2].slopesec, &Own());
  EXPECT_EQ(P_FloorHeight(&Own(), 64 * U, 0), 0);
}

TEST_F(Slopes, ASlopeLineWithoutAReferenceChangesNothing) {
  TMapBuilder map = SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128});
  map.lines[0].tag = 9;  // no sector has it
  LoadGeometry(map);
  P_SetupSlopes();
  EXPECT_EQ(Own().flags & SECF_SLOPEDFLOOR, 0u);
  EXPECT_EQ(Own().slopeline, nullptr);
  EXPECT_EQ(Own().lines[1]->renderflags & LRF_SLOPED, 0u);
}

TEST_F(Slopes, WallSlopesHoldTheHeightsAtSegVerticesAndTheRatiosOfTheLines) {
  LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128}));
  P_SetupSlopes();
  // The wall b -> apex climbs 64 units over 181 units: its ratio is negative
  // (first vertex lower), on the front side, which is the sloped sector.
  const line_t& climb = Lines[1];
  EXPECT_NE(climb.renderflags & LRF_SLOPED, 0u);
  EXPECT_NEAR(climb.floorzslope[0], -64.0 / std::sqrt(2.0 * 128 * 128), 1e-6);
  // The slope line lies with its back side in the sloped sector, level along it.
  EXPECT_EQ(Lines[0].floorzslope[1], 0.0f);
  EXPECT_EQ(Lines[0].floorzslope[0], 0.0f);
  // Seg heights in the sloped sector's subsector; the flat one is untouched.
  EXPECT_EQ(Segs[4].floorz[0], P_FloorHeight(&Own(), V(1).x, V(1).y));
  EXPECT_EQ(Segs[4].floorz[1], 8388608);
  EXPECT_EQ(Segs[5].floorz[1], 4194304);
  EXPECT_EQ(Segs[0].floorz[0], 0);
  EXPECT_EQ(Segs[0].floorz[1], 0);
}

TEST_F(Slopes, AllVerticesOnTheSlopeLineGiveAVerticalPlaneWhoseHeightsAreZero) {
  // A sliver: the sloped sector's other vertex lies on the slope line, so c
  // is 0, 1/c infinite, and every height is Round of inf or NaN. The
  // sanitizer build checks float-to-integer casts in the plane maths: a plain
  // cast of those values would stop this test.
  LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {64, 0}, {64, -64}, 64, 128}));
  P_SetupSlopes();
  EXPECT_TRUE(Own().flags & SECF_SLOPEDFLOOR);
  EXPECT_TRUE(std::isinf(Own().floorplane.ic));
  for (fixed_t x : {0, 64 * U, 128 * U}) EXPECT_EQ(P_FloorHeight(&Own(), x, 0), 0);
  EXPECT_EQ(P_FloorHeight(&Own(), 3 * U, 40 * U), 0);
}

class Realign : public Slopes {
 protected:
  void SetUp() override {
    Slopes::SetUp();
    Load();
  }
  void Load() {
    LoadGeometry(SlopeMap({{0, 0}, {128, 0}, {0, 128}, {64, -64}, 64, 128}));
    P_SetupSlopes();
  }
  // Links the objects into the sloped sector's thing list in order.
  void Link(std::initializer_list<mobj_t*> things) {
    mobj_t* previous = nullptr;
    for (mobj_t* mo : things) {
      mo->gravity = FRACUNIT;
      if (previous) previous->sectornext = mo;
      else Own().thinglist = mo;
      previous = mo;
    }
  }
};

TEST_F(Realign, AReferenceFloorMoveRealignsTheFollowerAndRefitsItsObjects) {
  struct {
    const char* what;
    int16_t newreference;
    uint32_t flags;
    bool onfloor;  // else where it was, or the ceiling
    bool ceiling;
  } rows[] = {
      {"a rise lifts a falling object onto the floor", 96, 0, true, false},
      {"a deeper drop leaves it in the air", 0, 0, false, false},
      {"an object without gravity goes to the ceiling", 0, MF_NOGRAVITY, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Load();
    mobj_t mo{};
    mo.x = 64 * U;
    mo.y = 16 * U;
    mo.z = P_FloorHeight(&Own(), mo.x, mo.y);  // 72 units
    mo.flags = row.flags;
    const fixed_t before = mo.z;
    Link({&mo});
    Reference().FloorHeight = row.newreference * U;
    P_RealignSectorSlopes(&Reference());
    const fixed_t floor = P_FloorHeight(&Own(), mo.x, mo.y);
    EXPECT_NEAR(floor, (row.newreference + (128 - row.newreference) / 8) * U, 8);
    EXPECT_EQ(mo.floorz, floor);
    EXPECT_EQ(mo.ceilingz, 1024 * U);
    if (row.onfloor) EXPECT_EQ(mo.z, floor);
    else if (row.ceiling) EXPECT_EQ(mo.z, 1024 * U);
    else EXPECT_EQ(mo.z, before);
  }
}

TEST_F(Realign, AnObjectWithinOneGravityStepOfTheNewFloorLands) {
  mobj_t near{}, far{};
  near.x = far.x = 64 * U;
  near.y = far.y = 16 * U;
  Link({&near, &far});
  Reference().FloorHeight = 0;
  P_RealignSectorSlopes(&Reference());
  const fixed_t floor = P_FloorHeight(&Own(), near.x, near.y);
  near.z = floor + U - 1;  // z - gravity is below the floor
  far.z = floor + U;
  P_RefitSectorThings(&Own());
  EXPECT_EQ(near.z, floor);
  EXPECT_EQ(far.z, floor + U);
}

TEST_F(Realign, ACycleInTheThingListEndsTheRefitAtTheFirstObjectSeenTwice) {
  mobj_t a{}, b{};
  a.x = b.x = 64 * U;
  a.y = b.y = 16 * U;
  Link({&a, &b});
  b.sectornext = &a;
  P_RefitSectorThings(&Own());
  EXPECT_EQ(a.refitstamp, b.refitstamp);
}

TEST_F(Realign, WithoutAFollowerTheSectorRealignsItself) {
  // The sloped sector has no follower: its own slope line is used.
  Own().FloorHeight = 256 * U;
  P_RealignSectorSlopes(&Own());
  EXPECT_EQ(P_FloorHeight(&Own(), Vertexes[2].x, Vertexes[2].y), 256 * U);
  EXPECT_EQ(P_FloorHeight(&Own(), 0, 0), 64 * U);
}

}  // namespace
