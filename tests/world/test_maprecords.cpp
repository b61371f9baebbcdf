/*
 * Builds small maps in memory, runs them through the level loaders and checks the runtime arrays
 * that come out. A TMapBuilder describes the lumps, Install or one of the Load helpers hands them
 * to the loaders, and the results are read from globals such as Vertexes, Sectors, Sides, Lines
 * and Segs. Later lumps refer to earlier ones by number, so vertexes and sectors have to be loaded
 * before the sides and lines that point at them. Bad numbers end in one of three ways here: a
 * fatal message, a printed warning, or a quiet replacement that is reported only when devparm is
 * set.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

class MapRecords : public TWorldTest {};

// The flag depends on the distance between the lowest and highest coordinate, not on their size.
// From -16384 to 16384 is 32768 and sets it, while -16384 to 16383 is 32767 and does not.
TEST_F(MapRecords, VertexSpanAbove32767SetsTheLargeMapFlag) {
  struct Case {
    int16_t low, high;
    bool large;
  } cases[] = {{-16384, 16384, true}, {-16384, 16383, false}, {0, 0, false}, {-32768, 32767, true}};
  for (const Case& c : cases) {
    // The same span is tried along x and then along y with the other axis held at 0, so a check
    // that looks at one axis alone fails.
    for (bool alongY : {false, true}) {
      TMapBuilder map;
      map.AddVertex(alongY ? 0 : c.low, alongY ? c.low : 0);
      map.AddVertex(alongY ? 0 : c.high, alongY ? c.high : 0);
      P_LoadVertexes(Install(map) + ML_VERTEXES);
      EXPECT_EQ(LargeCoordinates, c.large) << c.low << ".." << c.high << (alongY ? " in y" : " in x");
      ASSERT_EQ(NumVertexes, 2);
      // The lowest case, -32768 * 65536, is exactly the smallest 32-bit integer, so the scaling
      // uses the full range without overflowing.
      EXPECT_EQ(alongY ? Vertexes[0].y : Vertexes[0].x, c.low * FRACUNIT);
      EXPECT_EQ(Vertexes[1].reserved, 0);
    }
  }
}

TEST_F(MapRecords, SectorsTakeTheRecordAndTheTableDefaults) {
  TMapBuilder map = Square();
  // Square() already holds sector 0, so this one becomes Sectors[1], which is why the index checks
  // below expect 1 and 0.
  map.AddSector({-8, 200, "ceil", "NOSUCH", 96, 0x0400, 7});
  LoadGeometry(map);
  ASSERT_EQ(NumSectors, 2);
  const sector_t& sec = Sectors[1];
  EXPECT_EQ(sec.FloorHeight, -8 * FRACUNIT);
  EXPECT_EQ(sec.CeilingHeight, 200 * FRACUNIT);
  EXPECT_EQ(sec.FloorPicture, 1);    // names compare upper-case
  EXPECT_EQ(sec.CeilingPicture, 2);  // "-NO-FLAT" stands in
  EXPECT_EQ(sec.LightLevel, 96);
  EXPECT_EQ(sec.Special, 0x0400);
  EXPECT_EQ(sec.Tag, 7);
  EXPECT_EQ(sec.Gravity, 65536);
  EXPECT_EQ(sec.xmul, 1);
  EXPECT_EQ(sec.ymul, 1);
  EXPECT_EQ(sec.xadd, 0);
  EXPECT_EQ(sec.yadd, 0);
  EXPECT_EQ(sec.index, 1);
  EXPECT_EQ(Sectors[0].index, 0);
  // These fields hold numbers for which 0 can be a real entry, so "none" has to be -1. Leaving
  // them zeroed would link the sector to entry 0.
  for (int32_t v : {sec.prevsec, sec.nextsec, sec.heightsec, sec.floorlightsec, sec.ceilinglightsec, sec.topmap,
                    sec.midmap, sec.bottommap, sec.MidSector, sec.MidLine, sec.reserved4[0], sec.reserved4[1]})
    EXPECT_EQ(v, -1);
  EXPECT_EQ(sec.flags, 0u);
  EXPECT_EQ(sec.thinglist, nullptr);
  EXPECT_EQ(sec.linecount, 0);  // no line names it
}

TEST_F(MapRecords, AFlatNothingResolvesIsFatal) {
  textures.flats = {"FLOOR", "CEIL"};
  TMapBuilder map = Square();
  map.sectors[0].floorpic = "LAVA";
  EXPECT_EQ(FatalText([&] { LoadGeometry(map); }), "R_FlatNumForName(): LAVA not found!");
}

TEST_F(MapRecords, SideTexturesAreNumbersColormapComplementsOrZero) {
  TMapBuilder map = Square();
  map.sides[0] = {8, -4, "wood", "FOGMAP", "REDMAP", 0};
  map.sides[1] = {0, 0, "NOTEX", "-", "METAL", 0};
  TCapturePrint print;
  // The loaders are called one by one, in dependency order, because each side stores a pointer
  // into Sectors. Stopping after the sides also keeps messages of later loaders out of the
  // captured text.
  const int32_t marker = Install(map);
  P_LoadVertexes(marker + ML_VERTEXES);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  EXPECT_EQ(Sides[0].TextureOffset, 8 * FRACUNIT);
  EXPECT_EQ(Sides[0].RowOffset, -4 * FRACUNIT);
  EXPECT_EQ(Sides[0].TopTexture, 2);
  // A colormap is stored as the bitwise complement of its number: ~0 is -1 and ~1 is -2. The sign
  // alone then tells it from a texture, and colormap 0 stays distinct from texture 0, which means
  // none.
  EXPECT_EQ(Sides[0].BottomTexture, -1);  // colormap 0
  EXPECT_EQ(Sides[0].MiddleTexture, -2);  // colormap 1
  EXPECT_EQ(Sides[1].TopTexture, 0);
  EXPECT_EQ(Sides[1].BottomTexture, 0);
  EXPECT_EQ(Sides[1].MiddleTexture, 3);
  EXPECT_EQ(Sides[0].Sector, &Sectors[0]);
  // A colormap's name is no missing texture; only NOTEX is reported.
  EXPECT_EQ(print.Text(), "I_Warning: R_SafeTextureNumForName(): NOTEX not found.\r\n");
}

TEST_F(MapRecords, LineRecordsGiveVerticesDeltasBoxesAndSlopeTypes) {
  TMapBuilder map;
  map.AddSector();
  // One line for each direction. The last runs down and to the left, with dx = -30 and dy = -120.
  // Equal signs give a positive slope, so it has the same type as the line from (0, 0) to (64,
  // 32).
  const int16_t pts[][4] = {{0, 0, 64, 0}, {0, 0, 0, 64}, {0, 0, 64, 32}, {64, 0, 0, 32}, {10, 50, -20, -70}};
  const slopetype_t types[] = {ST_HORIZONTAL, ST_VERTICAL, ST_POSITIVE, ST_NEGATIVE, ST_POSITIVE};
  for (const auto& p : pts) {
    const int32_t a = map.AddVertex(p[0], p[1]);
    const int32_t b = map.AddVertex(p[2], p[3]);
    map.AddWall(static_cast<uint16_t>(a), static_cast<uint16_t>(b), 0);
  }
  map.lines[2].flags = static_cast<int16_t>(0x2000 | 1);
  map.lines[2].special = 242;
  map.lines[2].tag = -3;
  LoadGeometry(map);
  ASSERT_EQ(NumLines, 5);
  for (int i = 0; i < 5; i++) {
    const line_t& l = Lines[i];
    // Vertices were added in pairs, so line i starts at vertex 2 * i.
    EXPECT_EQ(l.Vertex1, &Vertexes[2 * i]);
    EXPECT_EQ(l.dx, (pts[i][2] - pts[i][0]) * FRACUNIT);
    EXPECT_EQ(l.dy, (pts[i][3] - pts[i][1]) * FRACUNIT);
    EXPECT_EQ(l.slopetype, types[i]) << i;
    EXPECT_EQ(l.bbox[BOXTOP], std::max(pts[i][1], pts[i][3]) * FRACUNIT);
    EXPECT_EQ(l.bbox[BOXBOTTOM], std::min(pts[i][1], pts[i][3]) * FRACUNIT);
    EXPECT_EQ(l.bbox[BOXLEFT], std::min(pts[i][0], pts[i][2]) * FRACUNIT);
    EXPECT_EQ(l.bbox[BOXRIGHT], std::max(pts[i][0], pts[i][2]) * FRACUNIT);
    EXPECT_EQ(l.FrontSector, &Sectors[0]);
    EXPECT_EQ(l.sidenum[1], -1);
    EXPECT_EQ(l.BackSector, nullptr);
    EXPECT_EQ(l.renderflags, LRF_ISOLATED) << "no two of the lines share an end";
    EXPECT_EQ(l.wallflags, i == 2 ? WF_GAMEWALL : 0u);
  }
  EXPECT_EQ(Lines[2].flags, 0x2001);
  EXPECT_EQ(Lines[2].Special, 242);
  EXPECT_EQ(Lines[2].Tag, -3);
}

// Checks how a line's two side numbers are resolved when they are valid, absent or out of range,
// with developer messages on or off.
class LineSides : public TWorldTest {
 protected:
  // Square with sides 0..3 on sector 0 and side 4 on sector 1; line 0 gets
  // the given side numbers.
  void Load(uint16_t front, uint16_t back, bool dev) {
    TMapBuilder map = Square();
    // The inner AddSector call returns the new sector's number, 1, which the new side then takes
    // as its sector. Valid side numbers therefore run from 0 to 4, and a line on side 4 can be
    // told from the rest by its sector.
    map.AddSide(static_cast<uint16_t>(map.AddSector()));
    map.lines[0].front = front;
    map.lines[0].back = back;
    devparm = dev;
    TCapturePrint print;
    LoadLines(map);
    // The text is copied to a member because the capture object ends with this function.
    printed = print.Text();
  }
  std::string printed;
};

// Developer messages are on, so the empty output proves that 0xFFFF is taken as "no side" and not
// as a number out of range.
TEST_F(LineSides, NoBackSideIsMinusOneWithoutAMessage) {
  Load(4, 0xFFFF, true);
  EXPECT_EQ(Lines[0].sidenum[0], 4);
  EXPECT_EQ(Lines[0].sidenum[1], -1);
  EXPECT_EQ(Lines[0].FrontSector, &Sectors[1]);
  EXPECT_EQ(Lines[0].BackSector, nullptr);
  EXPECT_EQ(printed, "");
}

TEST_F(LineSides, BackSideGivesTheBackSector) {
  Load(0, 4, false);
  EXPECT_EQ(Lines[0].sidenum[1], 4);
  EXPECT_EQ(Lines[0].BackSector, &Sectors[1]);
}

// Side 5 is the first number past the end. The front side falls back to side 0, so the line still
// has a front sector. The replacement happens with or without devparm, which controls only the
// message.
TEST_F(LineSides, InvalidFrontSideBecomesSideZero) {
  for (bool dev : {false, true}) {
    Load(5, 0xFFFF, dev);
    EXPECT_EQ(Lines[0].sidenum[0], 0);
    EXPECT_EQ(Lines[0].FrontSector, &Sectors[0]);
    EXPECT_EQ(printed, dev ? "P_LoadLineDefs(): Line 0 does has invalid front sidedef 5\r\n" : "");
  }
}

// Unlike the front, a bad back side is not replaced by side 0. The line becomes one-sided, with -1
// and a null back sector.
TEST_F(LineSides, InvalidBackSideIsDroppedAndNotKept) {
  for (bool dev : {false, true}) {
    Load(0, 77, dev);
    EXPECT_EQ(Lines[0].sidenum[1], -1);
    EXPECT_EQ(Lines[0].BackSector, nullptr);
    EXPECT_EQ(printed, dev ? "P_LoadLineDefs(): Line 0 does has invalid back sidedef 77\r\n" : "");
  }
}

TEST_F(MapRecords, WithoutAnySideALineHasNoFrontSector) {
  TMapBuilder map;
  map.AddSector();
  map.AddVertex(0, 0);
  map.AddVertex(64, 0);
  // The front side number is 0, but the map has no sides at all. There is no side 0 to fall back
  // to, so the result is -1 and a null sector.
  map.AddLine({0, 1, 1, 0, 0, 0, 0xFFFF});
  LoadLines(map);
  EXPECT_EQ(Lines[0].sidenum[0], -1);
  EXPECT_EQ(Lines[0].FrontSector, nullptr);
}

TEST_F(MapRecords, NodesScaleAndMarkSubsectorChildren) {
  TMapBuilder map = Square();
  // Six subsectors are listed so that child number 5 in the first node is within range. Several of
  // them share seg 3.
  map.subsectors = std::vector<TMapSubsector>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 3}, {1, 3}};
  // In the lump, bit 0x8000 marks a child as a subsector. The loader moves the mark to the top of
  // 32 bits, so 0x8005 becomes 0x80000005. The root's child 0 has no mark and stays a plain node
  // number.
  TMapNode node{128, 0, 0, 256, {{256, 0, 128, 256}, {256, 0, 0, 128}}, {0x8005, 0x8001}};
  TMapNode root{0, 128, 256, 0, {{256, 128, 0, 256}, {128, 0, 0, 256}}, {0, 0x8001}};
  map.nodes = std::vector<TMapNode>{node, root};
  LoadGeometry(map);
  ASSERT_EQ(NumNodes, 2);
  EXPECT_EQ(Nodes[0].x, 128 * FRACUNIT);
  EXPECT_EQ(Nodes[0].dy, 256 * FRACUNIT);
  EXPECT_EQ(Nodes[0].bbox[1][BOXRIGHT], 128 * FRACUNIT);
  EXPECT_EQ(Nodes[0].children[0], 0x80000005u);
  EXPECT_EQ(Nodes[0].children[1], 0x80000001u);
  EXPECT_EQ(Nodes[1].children[0], 0u);
  ASSERT_EQ(NumSubsectors, 6);
  EXPECT_EQ(Subsectors[2].firstline, 2);
  EXPECT_EQ(Subsectors[2].numlines, 1);
}

TEST_F(MapRecords, SegsTakeTheirLineSideAndSectors) {
  TMapBuilder map = Square();
  const int32_t other = map.AddSector();
  const int32_t back = map.AddSide(static_cast<uint16_t>(other));
  map.lines[1].back = static_cast<uint16_t>(back);
  map.lines[1].flags = ML_TWOSIDED;
  map.segs = std::vector<TMapSeg>{{0, 1, 0, 0, 0, 0}, {1, 2, 16384, 1, 0, 5}, {2, 1, -16384, 1, 1, 0},
                                  {2, 3, -32768, 2, 0, 0}, {3, 0, -16384, 3, 0, 0}};
  map.subsectors = std::vector<TMapSubsector>{{5, 0}};
  LoadGeometry(map);
  ASSERT_EQ(NumSegs, 5);
  const seg_t& s1 = Segs[1];
  EXPECT_EQ(s1.Vertex1, &Vertexes[1]);
  // The 16-bit angle becomes the upper half of a 32-bit one: 16384 is 0x4000 and gives 0x40000000,
  // and -16384 is 0xC000 and gives 0xC0000000.
  EXPECT_EQ(s1.angle, 0x40000000u);
  EXPECT_EQ(s1.offset, 5 * FRACUNIT);
  EXPECT_EQ(s1.linedef, &Lines[1]);
  EXPECT_EQ(s1.sidedef, &Sides[1]);
  EXPECT_EQ(s1.FrontSector, &Sectors[0]);
  EXPECT_EQ(s1.BackSector, &Sectors[other]);
  // Side 1 of the line swaps the view: the seg uses the back side's sidedef, and its front and
  // back sectors change places.
  EXPECT_EQ(Segs[2].sidedef, &Sides[back]);
  EXPECT_EQ(Segs[2].FrontSector, &Sectors[other]);
  EXPECT_EQ(Segs[2].BackSector, &Sectors[0]);
  EXPECT_EQ(Segs[2].angle, 0xC0000000u);
  EXPECT_EQ(Segs[0].BackSector, nullptr);
  EXPECT_EQ(Segs[0].miniseg, 0);
  EXPECT_EQ(Segs[3].angle, 0x80000000u);
}

// The map stays loadable: the loader warns, clears ML_TWOSIDED and keeps the other flag, so later
// code does not look for a back sector that is null.
TEST_F(MapRecords, TwoSidedLineWithoutBackSideLosesTheFlag) {
  TMapBuilder map = Square();
  map.lines[2].flags = ML_TWOSIDED | 1;
  TCapturePrint print;
  LoadGeometry(map);
  EXPECT_EQ(print.Text(), "I_Warning: P_LoadSegs(): Line 2 is marked with ML_TWOSIDED flag without backsector\r\n");
  EXPECT_EQ(Lines[2].flags, 1);
  EXPECT_EQ(Segs[2].BackSector, nullptr);
}

TEST_F(MapRecords, NumbersOutsideTheirTablesAreFatal) {
  // Each case damages one field of an otherwise valid square and names the exact message,
  // including the record and the bad number. Most numbers are just past the end. With four segs,
  // for example, a subsector of two segs starting at 3 would need seg 4.
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*spoil)(TMapBuilder&);
    const char* message;
  } cases[] = {
      {"sidedef sector", [](TMapBuilder& m) { m.sides[2].sector = 9; },
       "P_LoadSideDefs(): SIDEDEFS record 2 has invalid sector 9"},
      {"linedef vertex", [](TMapBuilder& m) { m.lines[3].v2 = 4; },
       "P_LoadLineDefs(): LINEDEFS record 3 has invalid vertex 4"},
      {"seg vertex", [](TMapBuilder& m) { m.segs = std::vector<TMapSeg>{{0, 1}, {1, 65535}}; },
       "P_LoadSegs(): SEGS record 1 has invalid vertex 65535"},
      {"seg linedef", [](TMapBuilder& m) { m.segs = std::vector<TMapSeg>{{0, 1, 0, 4}}; },
       "P_LoadSegs(): SEGS record 0 has invalid linedef 4"},
      {"seg side", [](TMapBuilder& m) { m.segs = std::vector<TMapSeg>{{0, 1, 0, 0, 2}}; },
       "P_LoadSegs(): SEGS record 0 has invalid side 2"},
      {"subsector segs", [](TMapBuilder& m) { m.subsectors = std::vector<TMapSubsector>{{3, 0}, {2, 3}}; },
       "P_LoadSegs(): SSECTORS record 1 has invalid segs 3 to 4"},
      {"node subsector", [](TMapBuilder& m) { m.nodes = std::vector<TMapNode>{{0, 0, 1, 0, {}, {0x8000, 0x8001}}}; },
       "P_LoadNodes(): NODES record 0 has invalid subsector child 1"},
      {"node node", [](TMapBuilder& m) { m.nodes = std::vector<TMapNode>{{0, 0, 1, 0, {}, {1, 0x8000}}}; },
       "P_LoadNodes(): NODES record 0 has invalid node child 1"},
      {"no subsectors", [](TMapBuilder& m) { m.subsectors = std::vector<TMapSubsector>{}; },
       "P_LoadSubsectors(): SSECTORS holds no subsectors"},
  };
  for (const Case& c : cases) {
    TMapBuilder map = Square();
    c.spoil(map);
    EXPECT_EQ(FatalText([&] { LoadGeometry(map); }), c.message) << c.what;
    // A fatal error leaves the arrays loaded so far behind, so the level's blocks are freed before
    // the next case loads its own map.
    Z_FreeTags(ZONE_LEVEL, 99);
  }
}

TEST_F(MapRecords, RejectIsKeptWholeWithItsLength) {
  // The explicit length keeps the zero byte inside the string. The second pass is an empty lump,
  // which must give length 0 and a null pointer instead of a block of no bytes.
  for (const std::string& bytes : {std::string("\x01\x80\x00\xff", 4), std::string()}) {
    TMapBuilder map = Square();
    map.reject = bytes;
    LoadGeometry(map);
    ASSERT_EQ(RejectMatrixSize, static_cast<int32_t>(bytes.size()));
    if (bytes.empty()) EXPECT_EQ(RejectMatrix, nullptr);
    else EXPECT_EQ(std::string(reinterpret_cast<const char*>(RejectMatrix), bytes.size()), bytes);
  }
}

TEST_F(MapRecords, LevelArraysAreLevelBlocksFreedWithTheLevel) {
  LoadGeometry(Square());
  ASSERT_NE(Sectors, nullptr);
  EXPECT_EQ(Z_BlockInfo(Sectors).tag, ZONE_LEVEL);
  EXPECT_EQ(Z_BlockInfo(BlockMapLump).tag, ZONE_LEVEL);
  // Freeing the tag also resets the global pointers that own the blocks, so none of them is left
  // pointing at released memory.
  Z_FreeTags(ZONE_LEVEL, 99);
  EXPECT_EQ(Sectors, nullptr);
  EXPECT_EQ(Segs, nullptr);
  EXPECT_EQ(BlockMapLump, nullptr);
}

TEST_F(MapRecords, MapNamesAndGameLumpsByOffsetAndName) {
  EXPECT_EQ(P_GetMapName(2, 5), "E2M5");
  EXPECT_EQ(P_GetMapName(1, 10), "E1M10");
  TMapBuilder map = Square();
  map.SetLump(ML_RTHINGS, "rthings", "");
  // The name RGRID is placed at the offset of another lump. P_GetGameLump needs offset and name to
  // agree, so neither RGRID nor RMAPGRID is found below. Case does not matter, as the "rthings"
  // lump shows.
  map.SetLump(ML_RMAPGRID, "RGRID", "");
  const int32_t marker = Install(map);
  EXPECT_EQ(P_GetGameLump(marker + ML_RTHINGS, "RThings"), marker + ML_RTHINGS);
  EXPECT_EQ(P_GetGameLump(marker + ML_RGRID, "RGRID"), -1);  // a filler lump sits there
  EXPECT_EQ(P_GetGameLump(marker + ML_RMAPGRID, "RMAPGRID"), -1);
  EXPECT_EQ(P_GetGameLump(marker + ML_RACTION, "RACTION"), -1);  // past the last lump
  EXPECT_EQ(P_GetGameLump(-1, "RACTION"), -1);
}

}  // namespace
