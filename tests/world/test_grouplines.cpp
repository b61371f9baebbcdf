/*
 * Loads small hand-made maps and compares what P_GroupLines and P_RemoveSlimeTrails leave in the
 * level's global tables with values worked out by hand. Where plain map data is enough,
 * LoadGeometry runs the whole load. Where a test must change a loaded record first, it loads lines
 * and nodes itself, makes the change and then calls the step. The tables are shared by all loads,
 * so a test that loads twice frees the level memory in between.
 */
#include <gtest/gtest.h>

#include <utility>

#include "two_rooms.h"
#include "world_fixture.h"

namespace {

class GroupLines : public TWorldTest {};

TEST_F(GroupLines, SectorsListTheirLinesInLineOrderWithBoxesAndOrigins) {
  LoadGeometry(TwoRooms(TTwoRoomsSegs::PerRoom));
  EXPECT_EQ(Subsectors[0].Sector, &Sectors[0]);
  EXPECT_EQ(Subsectors[1].Sector, &Sectors[1]);
  ASSERT_EQ(Sectors[0].linecount, 4);
  ASSERT_EQ(Sectors[1].linecount, 4);
  const int expected0[] = {0, 4, 5, 6}, expected1[] = {1, 2, 3, 6};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(Sectors[0].lines[i], &Lines[expected0[i]]);
    EXPECT_EQ(Sectors[1].lines[i], &Lines[expected1[i]]);
  }
  // Middle of the sector's box: the left room spans x 0 to 256, the right one 256 to 512.
  EXPECT_EQ(Sectors[0].soundorg.x, 128 * FRACUNIT);
  EXPECT_EQ(Sectors[1].soundorg.x, 384 * FRACUNIT);
  EXPECT_EQ(Sectors[1].soundorg.y, 128 * FRACUNIT);
  // 64 units of margin, clamped to the 5 x 3 grid.
  const int32_t box0[] = {2, 0, 0, 2}, box1[] = {2, 0, 1, 4};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(Sectors[0].blockbox[k], box0[k]) << k;
    EXPECT_EQ(Sectors[1].blockbox[k], box1[k]) << k;
  }
}

TEST_F(GroupLines, IsolatedLinesAreTheOnesWithAnUnsharedEnd) {
  // Sector 0: the closed square; sector 1: two open chains, a-b-c and d-e.
  TMapBuilder map;
  map.AddPolygon({{0, 0}, {0, 128}, {128, 128}, {128, 0}});
  const uint16_t other = static_cast<uint16_t>(map.AddSector());
  for (auto [x, y] : {std::pair{300, 0}, {300, 100}, {400, 100}, {500, 0}, {500, 100}}) map.AddVertex(x, y);
  // The square took vertices 0 to 3, so a to e are 4 to 8. Line a-b has a free end at a and still
  // stays unmarked: only a line with neither end shared gets the flag.
  const int32_t ab = map.AddWall(4, 5, other), bc = map.AddWall(5, 6, other), de = map.AddWall(7, 8, other);
  LoadGeometry(map);
  for (int32_t i = 0; i < 4; i++) EXPECT_EQ(Lines[i].renderflags & LRF_ISOLATED, 0u) << i;
  EXPECT_EQ(Lines[ab].renderflags & LRF_ISOLATED, 0u);  // b is shared
  EXPECT_EQ(Lines[bc].renderflags & LRF_ISOLATED, 0u);
  EXPECT_EQ(Lines[de].renderflags & LRF_ISOLATED, LRF_ISOLATED);
}

TEST_F(GroupLines, SoundOriginHalvesTowardZero) {
  TMapBuilder map;
  map.AddPolygon({{-3, -7}, {-3, 10}, {4, 10}});
  // For x this is 131072 - 98304 = 32768, half a unit; for y it is 327680 - 229376 = 98304, one
  // and a half.
  LoadGeometry(map);
  // right/2 + left/2 with each half truncated, in 16.16.
  EXPECT_EQ(Sectors[0].soundorg.x, (4 * FRACUNIT) / 2 + (-3 * FRACUNIT) / 2);
  EXPECT_EQ(Sectors[0].soundorg.y, (10 * FRACUNIT) / 2 + (-7 * FRACUNIT) / 2);
  EXPECT_EQ(Sectors[0].blockbox[BOXTOP], 0);
  // The lower edge less the margin lies below the grid and is clamped to row 0.
  EXPECT_EQ(Sectors[0].blockbox[BOXBOTTOM], 0);
}

TEST_F(GroupLines, ASubsectorWithoutSidedefsIsFatal) {
  TMapBuilder map = Square();
  map.lines[1].back = static_cast<uint16_t>(map.AddSide(0));
  map.segs = std::vector<TMapSeg>{{0, 1, 0, 0, 0}, {2, 1, 0, 2, 1}, {1, 2, 0, 1, 0}};
  map.subsectors = std::vector<TMapSubsector>{{1, 0}, {1, 1}, {1, 2}};
  // Subsector 1's only seg is on the back of one-sided line 2.
  EXPECT_EQ(FatalText([&] { LoadGeometry(map); }), "P_GroupLines(): Subsector 1 is not part of a sector");
  // Subsector 0 now holds segs 1 and 2. Seg 1 still has no side, but seg 2 gives the sector, so
  // the search goes past the first seg. Subsector 1 has no segs to search, and is the one named.
  map.subsectors = std::vector<TMapSubsector>{{2, 1}, {0, 0}};
  // The load above stopped half way, and its level memory must go before the map is loaded again.
  Z_FreeTags(ZONE_LEVEL, 99);
  EXPECT_EQ(FatalText([&] { LoadGeometry(map); }), "P_GroupLines(): Subsector 1 is not part of a sector");
}

TEST_F(GroupLines, LinesWithoutAFrontSectorWarn) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::PerRoom);
  // Loaded step by step, because the front sectors have to be removed after the lines are loaded
  // and before they are grouped.
  const int32_t marker = LoadLines(map);
  P_LoadBlockMap();
  LoadBsp(marker);
  // What a node file's lines may leave: no front sector, with or without back.
  Lines[6].FrontSector = nullptr;
  Lines[0].FrontSector = nullptr;
  TCapturePrint print;
  P_GroupLines();
  EXPECT_EQ(print.Text(),
            "I_Warning: P_GroupLines(): Line 0 is missing frontsector & backsector\r\n"
            "I_Warning: P_GroupLines(): Line 6 is missing frontsector\r\n");
  EXPECT_EQ(Sectors[0].linecount, 2);
  ASSERT_EQ(Sectors[1].linecount, 4);
  EXPECT_EQ(Sectors[1].lines[3], &Lines[6]);
}

TEST_F(GroupLines, ColormapLinesColourTheirFrontSectorAndNoTextureStaysNegative) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::PerRoom);
  map.sides[1] = {0, 0, "REDMAP", "FOGMAP", "WOOD", 1};
  map.sides[2] = {0, 0, "FOGMAP", "-", "REDMAP", 1};
  map.lines[1].special = 242;
  map.sides[6].top = "REDMAP";  // colormap names on a line without 242
  map.sides[0].middle = "FOGMAP";
  map.lines[0].special = 242;
  LoadGeometry(map);
  EXPECT_EQ(Sectors[0].midmap, 0);
  EXPECT_EQ(Sectors[1].topmap, 1);
  EXPECT_EQ(Sectors[1].bottommap, 0);
  EXPECT_EQ(Sectors[1].midmap, -1);  // the middle texture is a texture
  EXPECT_EQ(Sectors[0].topmap, -1);
  EXPECT_EQ(Sectors[0].bottommap, -1);
  // A colormap name is not a texture, with or without the special. Its side must end with a number
  // of 0 or more, as a negative one could not be used as an index.
  for (int32_t i = 0; i < NumSides; i++) {
    EXPECT_GE(Sides[i].TopTexture, 0) << i;
    EXPECT_GE(Sides[i].MiddleTexture, 0) << i;
    EXPECT_GE(Sides[i].BottomTexture, 0) << i;
  }
  EXPECT_EQ(Sides[1].MiddleTexture, 2);
}

TEST_F(GroupLines, TransparentLinesMarkTheirTagOrThemselves) {
  TMapBuilder map = TwoRooms(TTwoRoomsSegs::PerRoom);
  map.lines[0].special = 260;
  map.lines[2].special = 260;
  map.lines[2].tag = 5;
  map.lines[4].tag = 5;
  map.lines[5].tag = 5;
  LoadGeometry(map);
  const bool marked[] = {true, false, true, false, true, true, false};
  for (int i = 0; i < 7; i++) EXPECT_EQ((Lines[i].renderflags & LRF_TRANSPARENT) != 0, marked[i]) << i;
}

class SlimeTrails : public TWorldTest {};

TEST_F(SlimeTrails, OffLineVerticesMoveOntoTheirLinedefOnce) {
  TMapBuilder map;
  map.AddSector();
  map.AddVertex(0, 0);
  map.AddVertex(128, 64);
  map.AddVertex(64, 33);   // a split point just off the line
  map.AddVertex(0, 100);
  map.AddVertex(100, 100);
  map.AddVertex(50, 101);  // off an axis-parallel line
  map.AddWall(0, 1, 0);
  map.AddWall(3, 4, 0);
  map.AddWall(1, 0, 0);
  map.segs = std::vector<TMapSeg>{{0, 2, 0, 0}, {2, 1, 0, 0}, {2, 0, 0, 2}, {3, 5, 0, 1}, {5, 4, 0, 1}};
  map.subsectors = std::vector<TMapSubsector>{{5, 0}};
  LoadGeometry(map);
  EXPECT_EQ(Vertexes[2].x, 4220518);
  EXPECT_EQ(Vertexes[2].y, 2110259);
  EXPECT_EQ(Vertexes[0].x, 0);
  EXPECT_EQ(Vertexes[1].x, 128 * FRACUNIT);
  EXPECT_EQ(Vertexes[1].y, 64 * FRACUNIT);
  // Vertices on horizontal lines are left alone, so this one stays a unit off.
  EXPECT_EQ(Vertexes[5].y, 101 * FRACUNIT);
}

TEST_F(SlimeTrails, MinisegsAndMarkedVerticesStay) {
  TMapBuilder map;
  map.AddSector();
  map.AddVertex(0, 0);
  map.AddVertex(128, 64);
  map.AddVertex(64, 33);
  map.AddVertex(0, 64);
  map.AddVertex(64, 0);
  map.AddWall(0, 1, 0);
  map.AddWall(3, 4, 0);  // dx 64, dy -64
  map.segs = std::vector<TMapSeg>{{2, 1, 0, 1}, {0, 2, 0, 0}, {3, 2, 0, 1}};
  map.subsectors = std::vector<TMapSubsector>{{3, 0}};
  LoadBsp(LoadLines(map));
  Segs[0].miniseg = 1;
  P_RemoveSlimeTrails();
  // Seg 1 reaches vertex 2 first: onto line 0; seg 2's line finds it taken.
  EXPECT_EQ(Vertexes[2].x, 4220518);
  EXPECT_EQ(Vertexes[2].y, 2110259);
}

TEST_F(SlimeTrails, TiesRoundToEven) {
  // Line (0,0)-(2,2) in units: s = t = p = 4; a vertex at (x, y) goes to
  // ((x + y) / 2, (x + y) / 2) with x + y odd in 16.16 units.
  TMapBuilder map;
  map.AddSector();
  map.AddVertex(0, 0);
  map.AddVertex(2, 2);
  map.AddVertex(1, 1);
  map.AddWall(0, 1, 0);
  map.segs = std::vector<TMapSeg>{{2, 1, 0, 0}};
  map.subsectors = std::vector<TMapSubsector>{{1, 0}};
  // The sums are 131073 and 131075, and their halves 65536.5 and 65537.5 go to the even neighbours
  // 65536 and 65538. Rounding up would miss the first and cutting off the second.
  for (auto [y, expected] : {std::pair{FRACUNIT + 1, FRACUNIT}, std::pair{FRACUNIT + 3, FRACUNIT + 2}}) {
    LoadBsp(LoadLines(map));
    Vertexes[2].y = y;
    P_RemoveSlimeTrails();
    EXPECT_EQ(Vertexes[2].x, expected) << y;
    EXPECT_EQ(Vertexes[2].y, expected) << y;
    // Drops this round's level before the next one loads the map afresh.
    Z_FreeTags(ZONE_LEVEL, 99);
  }
}

}  // namespace
