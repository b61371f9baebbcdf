// Fix-ups of a loaded map: borrowed upper and lower textures, bridge
// subsectors, the sectors that depend on each sector.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/p_level.h"
#include "world/p_mapfixups.h"
#include "world_fixture.h"

namespace {

// Texture numbers of the fixture's name list.
const char* const kNames[] = {"-", "STONE", "WOOD", "METAL"};

// Both fields index kNames. They default to 0, the "-" entry, so a pair written as {} is a side
// with no upper and no lower texture.
struct TTopBottom {
  int16_t top = 0, bottom = 0;
};

TMapSide Side(TTopBottom t) {
  TMapSide side;
  side.top = kNames[t.top];
  side.bottom = kNames[t.bottom];
  return side;
}

// Sector F (0) and B (1). Line 0 is the line looked at, F in front, B behind;
// line 1 a wall of B, line 2 a wall of F, line 3 another F-B line (after the
// walls, so that the search for an F-B line shows against the plain search).
struct TTextureMap {
  // Floor and ceiling of F, then of B. Where the ceilings differ, the side in the sector with the
  // higher one needs an upper texture; where the floors differ, the side in the sector with the
  // lower one needs a lower texture.
  int16_t ffloor, fceiling, bfloor, bceiling;
  TTopBottom front, back;  // line 0
  // Bare by default, so a row fills in only the lines its rule should find or should pass over.
  TTopBottom front1 = {}, back1 = {};
  TTopBottom wallb = {}, wallf = {};
};

// Lays the lines end to end along y = 0, line i from vertex i to vertex i + 1. The order of the
// four calls at the end fixes the line numbers TTextureMap speaks of, and F must be added before B
// because sides name their sector by number.
TMapBuilder TextureMap(const TTextureMap& m) {
  TMapBuilder map;
  const int16_t heights[2][2] = {{m.ffloor, m.fceiling}, {m.bfloor, m.bceiling}};
  for (const auto& h : heights) {
    TMapSector sector;
    sector.floor = h[0];
    sector.ceiling = h[1];
    map.AddSector(sector);
  }
  for (int16_t i = 0; i < 5; i++) map.AddVertex(static_cast<int16_t>(64 * i), 0);
  auto twosided = [&](uint16_t v1, TTopBottom front, TTopBottom back) {
    TMapLine line;
    line.v1 = v1;
    line.v2 = static_cast<uint16_t>(v1 + 1);
    line.flags = ML_TWOSIDED;
    line.front = static_cast<uint16_t>(map.AddSide(0, Side(front)));
    line.back = static_cast<uint16_t>(map.AddSide(1, Side(back)));
    map.AddLine(line);
  };
  // Only the front side is set, and the two-sided flag is left off, so the line belongs to one
  // sector.
  auto wall = [&](uint16_t v1, uint16_t sector, TTopBottom t) {
    TMapLine line;
    line.v1 = v1;
    line.v2 = static_cast<uint16_t>(v1 + 1);
    line.front = static_cast<uint16_t>(map.AddSide(sector, Side(t)));
    map.AddLine(line);
  };
  twosided(0, m.front, m.back);
  wall(1, 1, m.wallb);
  wall(2, 0, m.wallf);
  twosided(3, m.front1, m.back1);
  return map;
}

// Each test builds a small map, loads it, runs one fix-up on the loaded records and reads the
// result from the global arrays.
class MapFixups : public TWorldTest {};

TEST_F(MapFixups, MissingUpperAndLowerTexturesAreBorrowedByTheEightRules) {
  struct {
    const char* what;
    TTextureMap map;
    TTopBottom front, back;  // line 0 afterwards
  } rows[] = {
      {"front top to a bare back top", {0, 100, 0, 128, {1, 0}, {0, 0}}, {1, 0}, {1, 0}},
      {"front bottom to a bare back bottom", {16, 128, 0, 128, {0, 1}, {0, 0}}, {0, 1}, {0, 1}},
      {"back top to a bare front top", {0, 128, 0, 100, {0, 0}, {2, 0}}, {2, 0}, {2, 0}},
      {"back bottom to a bare front bottom", {0, 128, 16, 128, {0, 0}, {0, 2}}, {0, 2}, {0, 2}},
      {"a texture present stays", {0, 100, 0, 128, {1, 0}, {3, 0}}, {1, 0}, {3, 0}},
      {"equal heights borrow nothing", {0, 128, 0, 128, {1, 1}, {0, 0}, {3, 3}, {3, 3}, {3, 3}, {3, 3}},
       {1, 1}, {0, 0}},
      {"back top from the back of an F-B line of B", {0, 100, 0, 128, {0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}},
       {0, 0}, {2, 0}},
      {"else the first line of B with a back or front top", {0, 100, 0, 128, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {}, {3, 0}},
       {0, 0}, {1, 0}},
      {"else a wall of B", {0, 100, 0, 128, {0, 0}, {0, 0}, {}, {}, {3, 0}}, {0, 0}, {3, 0}},
      {"back bottom from the back of an F-B line of B", {16, 128, 0, 128, {0, 0}, {0, 0}, {1, 1}, {0, 2}, {3, 3}},
       {0, 0}, {0, 2}},
      {"front top from the front of an F-B line of F", {0, 128, 0, 100, {0, 0}, {0, 0}, {2, 0}, {1, 0}, {}, {3, 0}},
       {2, 0}, {0, 0}},
      {"else the first line of F with a front or back top", {0, 128, 0, 100, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {2, 0}},
       {1, 0}, {0, 0}},
      {"else a wall of F", {0, 128, 0, 100, {0, 0}, {0, 0}, {}, {}, {2, 0}, {3, 0}}, {3, 0}, {0, 0}},
      {"front bottom from a wall of F", {0, 128, 16, 128, {0, 0}, {0, 0}, {}, {}, {2, 2}, {3, 3}}, {0, 3}, {0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The fix-up writes into Sides, so each row needs a freshly loaded map.
    LoadGeometry(TextureMap(row.map));
    P_AdjustMissingTextures();
    const side_t& front = Sides[Lines[0].sidenum[0]];
    const side_t& back = Sides[Lines[0].sidenum[1]];
    // Loaded texture numbers equal the kNames indices, so they compare directly with the row.
    EXPECT_EQ(front.TopTexture, row.front.top);
    EXPECT_EQ(front.BottomTexture, row.front.bottom);
    EXPECT_EQ(back.TopTexture, row.back.top);
    EXPECT_EQ(back.BottomTexture, row.back.bottom);
  }
}

TEST_F(MapFixups, OnlySubsectorsOfSelfReferencingRealSegsBecomeBridges) {
  TMapBuilder map;
  map.AddSector();
  map.AddSector();
  for (int16_t i = 0; i < 4; i++) map.AddVertex(static_cast<int16_t>(64 * i), 0);
  TMapLine self;  // line 0: sector 0 on both sides
  self.v1 = 0;
  self.v2 = 1;
  self.flags = ML_TWOSIDED;
  self.front = static_cast<uint16_t>(map.AddSide(0));
  self.back = static_cast<uint16_t>(map.AddSide(0));
  map.AddLine(self);
  map.AddWall(1, 2, 0);  // line 1: one-sided
  TMapLine two = self;   // line 2: sectors 0 and 1
  two.v1 = 2;
  two.v2 = 3;
  two.front = static_cast<uint16_t>(map.AddSide(0));
  two.back = static_cast<uint16_t>(map.AddSide(1));
  map.AddLine(two);
  // The line of each seg, in seg order. The subsectors below cut this list into runs, each given
  // as {seg count, first seg}.
  const uint16_t lineof[] = {0, 0, 1, 1, 0, 2, 2, 0, 2, 0};
  std::vector<TMapSeg> segs;
  for (uint16_t line : lineof) {
    const uint16_t v1 = line == 0 ? 0 : line == 1 ? 1 : 2;
    segs.push_back({v1, static_cast<uint16_t>(v1 + 1), map.SegAngle(v1, static_cast<uint16_t>(v1 + 1)), line, 0, 0});
  }
  map.segs = segs;
  map.subsectors = std::vector<TMapSubsector>{{1, 0}, {2, 1}, {1, 3}, {2, 4}, {2, 6}, {2, 8}};
  LoadGeometry(map);
  ASSERT_EQ(NumSubsectors, 6);
  Segs[6].miniseg = 1;
  P_SetupBridges();
  const char* what[] = {"one self seg", "self and one-sided", "one-sided only", "self then two sectors",
                        "a two-sector miniseg is ignored", "two sectors then self"};
  // One self-referencing seg is enough, and a one-sided seg beside it does no harm (subsector 1:
  // segs 1 and 2). A real seg between two different sectors rules the bridge out, whether it comes
  // after the self seg (subsector 3) or before it (subsector 5).
  const bool bridge[] = {true, true, false, false, true, false};
  for (int32_t i = 0; i < 6; i++) EXPECT_EQ((Subsectors[i].flags & 0x2) != 0, bridge[i]) << what[i];
}

// The five triangles stand apart and share no line, so the only ties between sectors are the links
// set by hand below.
TEST_F(MapFixups, EachSectorListsItselfAndTheSectorsHangingOnItOnce) {
  TMapBuilder map;
  for (int16_t i = 0; i < 5; i++) {
    const auto x = static_cast<int16_t>(100 * i);
    map.AddPolygon({{x, 0}, {static_cast<int16_t>(x + 64), 0}, {x, 64}});
  }
  LoadGeometry(map);
  Sectors[2].MidSector = 0;
  Sectors[1].slopesec = &Sectors[2];
  Sectors[3].MidSector = 0;  // both links to one sector
  Sectors[3].slopesec = &Sectors[0];
  Sectors[4].MidSector = 4;  // itself
  Sectors[4].slopesec = &Sectors[4];
  P_SetupAffectees();
  // Each list starts with the sector itself. Sector 3 points at sector 0 twice yet appears there
  // once, and sector 4's links to itself add nothing.
  const std::vector<std::vector<int32_t>> expected = {{0, 2, 3}, {1}, {2, 1}, {3}, {4}};
  for (int32_t i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    // Stops here on a wrong count, since the next check reads that many entries through the
    // affectees pointer.
    ASSERT_EQ(Sectors[i].numaffectees, static_cast<int32_t>(expected[i].size()));
    EXPECT_EQ(std::vector<int32_t>(Sectors[i].affectees, Sectors[i].affectees + Sectors[i].numaffectees),
              expected[i]);
  }
}

}  // namespace
