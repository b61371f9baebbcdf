// Wall ranges and drawsegs: the height precision, the fixed and the float
// path, silhouettes and sprite clips, anchors, the solid columns, the
// drawseg limit and the openings store.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_3dfloorplanes.h"
#include "support/test_support.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "render_soft/r_viewbuffer.h"
#include "world/g_flowstate.h"

namespace {

TEST(WallHeightPrecision, TheSectorHeightPicksScaleLimitAndHeightBits) {
  R_ResetWallRanges();
  EXPECT_EQ(seg_scalelimit, 0x400000);  // before the first range: divisor 16
  EXPECT_EQ(seg_heightbits, 12);
  const struct {
    int32_t height;  // units
    fixed_t limit;
    int32_t bits;
  } cases[] = {{0, 0x8000000, 12},    {200, 0x8000000, 12}, {255, 0x8000000, 12}, {256, 0x4000000, 12},
               {512, 0x4000000, 11},  {4000, 0x2000000, 10}, {8192, 0x1000000, 9}, {16384, 0x800000, 9}, {32767, 0x800000, 9},
               {65535, 0x400000, 9}};
  for (const auto& c : cases) {
    sector_t s{};
    s.FloorHeight = -32768 << 16;
    s.CeilingHeight = static_cast<fixed_t>((int64_t{c.height} << 16) + s.FloorHeight);
    R_SetWallHeightPrecision(&s);
    EXPECT_EQ(seg_scalelimit, c.limit) << c.height;
    EXPECT_EQ(seg_heightbits, c.bits) << c.height;
    EXPECT_EQ(seg_heightunit, 1 << c.bits);
  }
  R_ResetWallRanges();
}

// One wall of the given length (units) north of the origin in a sector 200
// units tall.
TMapBuilder OneWall(int16_t length, int16_t distance, int16_t ceiling = 200) {
  TWallMapPlan p;
  const int32_t s = p.Sector(0, ceiling);
  p.Line(static_cast<int16_t>(-length / 2), distance, static_cast<int16_t>(length - length / 2), distance, s, -1,
         Wall("WALL"));
  p.Line(200, -50, -200, -50, s, -1, Wall("WALL"));  // behind the viewer
  p.Subsector();
  p.map.nodes.reset();
  return p.map;
}

using WallRanges = TWallFrameTest;

TEST_F(WallRanges, LongSegsAndClampedScalesTakeTheFloatPath) {
  const struct {
    int16_t length, distance;
    bool floatscale;
  } cases[] = {{300, 400, true}, {255, 400, false}, {256, 400, true}};
  for (const auto& c : cases) {
    DrawFromOrigin(OneWall(c.length, c.distance));
    ASSERT_EQ(ds_p, 1) << c.length;
    EXPECT_EQ(R_DrawSeg(0)->floatscale, c.floatscale) << c.length;
    TearDown();
    SetUp();
  }
  // A near wall clamps at the limit the last range left: 0x400000 before
  // any range, so the first frame goes the float way; the range leaves its
  // sector's 0x8000000, so the second does not.
  DrawFromOrigin(OneWall(64, 2));
  EXPECT_EQ(R_DrawSeg(0)->floatscale, 1);
  EXPECT_EQ(seg_scalelimit, 0x8000000);
  DrawWalls(0, 0, 41, ANG90);
  EXPECT_EQ(R_DrawSeg(0)->floatscale, 0);
  EXPECT_GT(R_DrawSeg(0)->scale1, 0x400000);
}

TEST_F(WallRanges, ANearWallBeforeAThreeDFloorTakesTheFloatPathByItsOwnBackSector) {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 200);
  const int32_t beyond = p.Sector(8, 200);
  TMapSide step;
  step.bottom = "STEP";
  p.Line(-32, 2, 32, 2, room, beyond, step);
  p.Subsector();
  p.map.nodes.reset();
  Load(p.map);
  SetView(320, 200);
  const struct {
    int32_t midsector;
    bool precise;
    uint8_t floatscale;
  } cases[] = {{-1, true, 0}, {1, true, 1}, {1, false, 0}, {-1, true, 0}};
  DrawWalls(0, 0, 41, ANG90);  // leaves the sector's limit, 0x8000000
  for (const auto& c : cases) {
    Sectors[1].MidSector = c.midsector;
    precisescalefromglobalangle = c.precise;
    DrawWalls(0, 0, 41, ANG90);
    ASSERT_EQ(ds_p, 1);
    EXPECT_EQ(R_DrawSeg(0)->floatscale, c.floatscale) << c.midsector << " " << c.precise;
    EXPECT_GT(R_DrawSeg(0)->scale1, 0x400000);
  }
  precisescalefromglobalangle = true;
}

TEST_F(WallRanges, OneSidedDrawsegsHideEverySpriteBehindThem) {
  Load(OneWall(128, 100));
  SetView(320, 200);
  EXPECT_FALSE(Lines[0].flags & ML_SEEN);
  DrawWalls(0, 0, 41, ANG90);
  ASSERT_EQ(ds_p, 1);
  const drawseg_t& ds = *R_DrawSeg(0);
  EXPECT_EQ(ds.silhouette, SIL_BOTTOM | SIL_TOP);
  EXPECT_EQ(ds.bsilheight, 2147483647);
  EXPECT_EQ(ds.tsilheight, -2147483647 - 1);
  EXPECT_EQ(ds.sprtopclip, viewheightarray.data());
  EXPECT_EQ(ds.sprbottomclip, MinusOneColumns);
  EXPECT_EQ(ds.maskedtexturecol, nullptr);
  EXPECT_TRUE(Lines[0].flags & ML_SEEN);
  EXPECT_FALSE(Lines[1].flags & ML_SEEN);
  EXPECT_EQ(ds.curline, &Segs[0]);
  EXPECT_LE(ds.x1, 160);
  EXPECT_GE(ds.x2, 160);
}

TEST_F(WallRanges, AClosedDoorSetsBothSpriteClipsToTheFullArrays) {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 128);
  const int32_t door = p.Sector(16, 16);  // on a sill: only the door test closes it
  TMapSide face;
  face.top = "DOOR";
  face.bottom = "STEP";
  p.Line(-32, 100, 32, 100, room, door, face);
  p.Subsector();
  p.map.nodes.reset();
  DrawFromOrigin(p.map);
  ASSERT_EQ(ds_p, 1);
  const drawseg_t& ds = *R_DrawSeg(0);
  EXPECT_TRUE(doorclosed);
  EXPECT_EQ(ds.sprtopclip, viewheightarray.data());
  EXPECT_EQ(ds.sprbottomclip, MinusOneColumns);
  EXPECT_EQ(ds.silhouette, SIL_BOTTOM | SIL_TOP);
  EXPECT_EQ(solidrangecount, 3);  // closed as a solid wall
}

TEST_F(WallRanges, MiddleAnchorsWithAndWithoutGameWallData) {
  // Ceiling 100, view z 41: world top 59; -view z is 87 within 128.
  const struct {
    bool gamewall;
    uint32_t flags;
    int32_t anchor;
  } cases[] = {{false, 0x40, 59}, {true, 0, 87}, {true, 0x20, 59}, {true, 0x40, 87}};
  Load(OneWall(128, 100, 100));
  SetView(320, 200);
  for (const auto& c : cases) {
    Lines[0].wallflags = (c.gamewall ? WF_GAMEWALL : 0) | c.flags;
    DrawWalls(0, 0, 41, ANG90);
    EXPECT_EQ(seg_midtexturemid, c.anchor << 16) << c.gamewall << " " << c.flags;
  }
}

TEST_F(WallRanges, ClosedColumnsAreSkippedByLaterSegs) {
  Load(OneWall(256, 100));
  SetView(320, 200);
  std::fill_n(floorclip, 8, 5);
  std::fill_n(ceilingclip, 8, 4);
  ceilingclip[3] = 3;  // floor 5 > ceiling 3 + 1: still open
  std::fill(std::begin(solidcolumns), std::end(solidcolumns), 0);
  EXPECT_TRUE(R_MarkClosedColumns(0, 7));
  for (int32_t x = 0; x < 8; x++) EXPECT_EQ(solidcolumns[x], x == 3 ? 0 : 1) << x;
  floorclip[9] = 10;
  ceilingclip[9] = 0;
  EXPECT_FALSE(R_MarkClosedColumns(9, 9));
  // A frame whose columns 0..110 are closed before the walk: the range
  // starts past them.
  std::fill(screen.begin(), screen.end(), 0);
  viewx = viewy = 0;
  viewz = 41 << 16;
  viewangle = ANG90;
  R_ClearViewPointAngleCache();
  R_SelectSegLoops();
  R_ClearSolidColumnRanges();
  R_ClearDrawSegs();
  R_ClearVisplanes();
  std::fill_n(solidcolumns, 111, 1);
  R_WalkBSPNode(NumNodes - 1);
  ASSERT_EQ(ds_p, 1);
  EXPECT_EQ(R_DrawSeg(0)->x1, 111);
  const int32_t row = 100 * 320;
  EXPECT_NE(screen[row + 111], 0);
  for (int32_t x = 0; x <= 110; x++) EXPECT_EQ(screen[row + x], 0) << x;
}

TEST_F(WallRanges, PastTheDrawsegLimitRangesAreDroppedWithOneWarningALevel) {
  Load(OneWall(128, 100));
  SetView(320, 200);
  const int32_t episode = gameepisode, map = gamemap;
  gameepisode = gamemap = 1;
  TCapturePrint print;
  DrawWalls(0, 0, 41, ANG90);
  std::fill(screen.begin(), screen.end(), 0);
  R_ClearSolidColumnRanges();
  R_ClearVisplanes();
  ds_p = MAXDRAWSEGS;
  R_WalkBSPNode(NumNodes - 1);
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t p) { return p == 0; }));
  EXPECT_EQ(ds_p, MAXDRAWSEGS);
  EXPECT_EQ(R_NewDrawSeg(), nullptr);
  const std::string warning = "R_NewDrawSeg(): ds_p = MAXDRAWSEGS\r\n";
  auto count = [&] {
    int32_t n = 0;
    for (size_t at = print.Text().find(warning); at != std::string::npos; at = print.Text().find(warning, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(count(), 1);
  gamemap = 2;
  R_NewDrawSeg();
  R_NewDrawSeg();
  EXPECT_EQ(count(), 2);
  gameepisode = 2;
  R_NewDrawSeg();
  EXPECT_EQ(count(), 3);
  gameepisode = episode;
  gamemap = map;
}

TEST_F(WallRanges, OpeningSlicesPastOneFrameOfEntriesStayPut) {
  SetView(320, 200);
  R_ClearVisplanes();
  // Many overlapping two-sided ranges: 3 x width entries each, far past
  // 320 x 200 in all.
  std::vector<int16_t*> slices;
  for (int32_t i = 0; i < 100; i++) {
    int16_t* slice = R_NewOpenings(3 * 320);
    std::fill_n(slice, 3 * 320, static_cast<int16_t>(i));
    slices.push_back(slice);
  }
  int16_t* big = R_NewOpenings(320 * 200 + 7);  // one slice larger than a block
  std::fill_n(big, 320 * 200 + 7, static_cast<int16_t>(-5));
  for (int32_t i = 0; i < 100; i++)
    EXPECT_TRUE(std::all_of(slices[i], slices[i] + 3 * 320, [i](int16_t v) { return v == i; })) << i;
  // The next frame starts from the first block again.
  R_ClearVisplanes();
  EXPECT_EQ(R_NewOpenings(10), slices[0]);
}

TEST_F(WallRanges, TheSameSceneDrawsTheSameAfterAnotherInBetween) {
  Load(RoomWithPillar());
  SetView(320, 200);
  DrawWalls(0, -200, 41, ANG90);
  const std::vector<uint8_t> first = screen;
  DrawWalls(100, 0, 41, ANG90 + ANG45);
  EXPECT_NE(screen, first);
  DrawWalls(0, -200, 41, ANG90);
  EXPECT_EQ(screen, first);
}

TEST_F(WallRanges, EachColumnShowsTheTexelOfItsAngleAlongTheWall) {
  // A wall 200 units wide 100 north of the view: the view's foot on it lies
  // 100 units from its first vertex.
  Load(OneWall(200, 100));
  SetView(320, 200);
  std::array<uint8_t, 256> identity{};
  for (int32_t i = 0; i < 256; i++) identity[i] = static_cast<uint8_t>(i);
  std::fill(std::begin(fixedwalllightrow), std::end(fixedwalllightrow), identity.data());
  viewfixedcolormap = identity.data();
  DrawWalls(0, 0, 41, ANG90);
  const fixed_t distance = 100 << 16, offset = 100 << 16;
  const angle_t centerangle = ANG90;  // a quarter turn + view angle - normal
  const drawseg_t& ds = *R_DrawSeg(0);
  for (int32_t x = ds.x1; x <= ds.x2; x++) {
    const uint32_t index = (centerangle + columnangle[static_cast<size_t>(x)]) >> 19;
    const fixed_t raw = offset - FixedMulFloor(FineTangentTable[index], distance);
    const int32_t column = static_cast<int32_t>((static_cast<uint32_t>(raw) >> 16) % 64);
    EXPECT_EQ(screen[static_cast<size_t>(centery * 320 + x)], 64 + column) << x;
  }
  std::fill(std::begin(fixedwalllightrow), std::end(fixedwalllightrow), nullptr);
}

TEST_F(WallRanges, TheWallLightRowFollowsLevelExtraLightAndContrast) {
  // A horizontal wall north of the view and a vertical one east of it.
  TWallMapPlan p;
  const int32_t s = p.Sector(0, 128);
  p.Line(-64, 100, 64, 100, s, -1, Wall("WALL"));
  p.Line(100, 64, 100, -64, s, -1, Wall("WALL"));
  p.Subsector();
  p.map.nodes.reset();
  Load(p.map);
  SetView(320, 200);
  const int32_t savedextra = viewextralight;
  const struct {
    int16_t light;
    int32_t extra;
    bool contrast;
    int32_t horizontal, vertical;
  } cases[] = {{160, 0, true, 9, 11}, {160, 0, false, 10, 10}, {255, 2, true, 15, 15}, {8, 0, true, 0, 1},
               {100, -9, false, 0, 0}};
  for (const auto& c : cases) {
    Sectors[0].LightLevel = c.light;
    viewextralight = c.extra;
    r_fakecontrast = c.contrast;
    DrawWalls(0, 0, 41, ANG90);
    EXPECT_EQ(seg_walllights, currentwalllighttable[c.horizontal]) << c.light << " " << c.extra;
    DrawWalls(0, 0, 41, 0);
    EXPECT_EQ(seg_walllights, currentwalllighttable[c.vertical]) << c.light << " " << c.extra;
  }
  viewextralight = savedextra;
}

drawseg_t* loopdrawseg = nullptr;
int32_t loopcalls = 0;

TEST_F(WallRanges, TheFixedPathWithoutThreeDFloorsCallsSlotSevenWithoutADrawseg) {
  Load(OneWall(128, 100));
  SetView(320, 200);
  R_SelectSegLoops();
  std::array<TSegLoop, 8> slots = segloopfunc;
  for (TSegLoop& slot : segloopfunc) slot = [](drawseg_t*) { ADD_FAILURE() << "another slot"; };
  segloopfunc[7] = [](drawseg_t* ds) {
    loopdrawseg = ds;
    loopcalls++;
  };
  loopdrawseg = R_DrawSeg(0);
  loopcalls = 0;
  std::fill(screen.begin(), screen.end(), 0);
  R_DrawWallScene(0, 0, 41, ANG90, false);
  EXPECT_EQ(loopcalls, 1);
  EXPECT_EQ(loopdrawseg, nullptr);
  segloopfunc = slots;
}

// A subsector with a 3D floor's window gives its walls the split kinds: the
// fixed path slot 5 (kind 4), the floating path of a long seg slot 1 (kind
// 5), each with the drawseg holding the window, and below the window the
// light of the sector's 3D-floor control sector.
TEST_F(WallRanges, AWindowSendsTheRangeToTheSplitKindsWithItsDrawseg) {
  std::array<int16_t, MAXSCREENWIDTH> top{}, bottom{};
  top.fill(32767);
  bottom.fill(-32768);
  slabclip_t window{nullptr, top.data(), bottom.data()};
  const struct {
    int16_t length;
    size_t slot;
  } cases[] = {{128, 5}, {300, 1}};
  for (const auto& c : cases) {
    TMapBuilder map = OneWall(c.length, 100);
    TMapSector control;
    control.light = 255;
    map.AddSector(control);
    Load(map);
    Sectors[0].LightLevel = 96;
    Sectors[0].MidSector = 1;
    SetView(320, 200);
    R_SelectSegLoops();
    const std::array<TSegLoop, 8> slots = segloopfunc;
    static size_t called;
    for (size_t slot = 0; slot < 8; slot++) segloopfunc[slot] = [](drawseg_t*) { called = 99; };
    segloopfunc[c.slot] = [](drawseg_t* ds) {
      loopdrawseg = ds;
      called = ds ? 1 : 98;
    };
    called = 0;
    R_Set3DFloorWindowForTests(&window);
    std::fill(screen.begin(), screen.end(), 0);
    R_DrawWallScene(0, 0, 41, ANG90, false);
    R_Set3DFloorWindowForTests(nullptr);
    segloopfunc = slots;
    EXPECT_EQ(called, 1u) << c.length;
    ASSERT_NE(loopdrawseg, nullptr);
    EXPECT_EQ(loopdrawseg->slabclip, &window) << c.length;
    const int32_t level = R_WallLightLevel(Sectors[1], *loopdrawseg->curline);
    EXPECT_GT(level, R_WallLightLevel(Sectors[0], *loopdrawseg->curline));
    EXPECT_EQ(seg_lowerlightlevel, level);
    EXPECT_EQ(seg_lowerwalllights, currentwalllighttable[level]);
    R_FreeMemory();
  }
}

}  // namespace
