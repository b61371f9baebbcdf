// The seg loops: the group a frame selects and its slot order, the 128
// members by name, the large-map test, and the column step of the direct 8-bit
// members: rows, clips, plane marks, texture columns and light.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_draw32.h"
#include "support/test_support.h"
#include "world/r_texturenames.h"
#include "wall_fixture.h"
#include "wall_maps.h"

namespace {

// The group number carries four switches: bit 0 the z-buffer, bit 1 batch delivery, bit 2 32-bit
// colour, bit 3 the large height range. Group 5, for example, must fill the slots with loops whose
// names end in _32_Direct_Z. R_SelectSegLoops reads these globals when called, so it has to run
// again after a change to them.
TEST(SegLoopSelection, EveryGroupFillsTheSlotsByKind7531And6420) {
  const bool savedoptimized = optimizedcolumnrendering;
  const uint8_t savedmode = VideoMode;
  for (int32_t group = 0; group < 16; group++) {
    LargeHeightRange = group & 8;
    VideoMode = (group & 4) ? 1 : 0;
    optimizedcolumnrendering = group & 2;
    usezbuffer = group & 1;
    R_SelectSegLoops();
    std::string suffix = std::string((group & 4) ? "_32" : "_8") + ((group & 2) ? "_Batch" : "_Direct") +
                         ((group & 1) ? "_Z" : "") + ((group & 8) ? "_Precise" : "");
    // SEGLOOPKINDS maps a slot to its kind: slots 0 to 3 hold the odd kinds 7, 5, 3, 1 and slots 4
    // to 7 the even kinds 6, 4, 2, 0.
    for (size_t slot = 0; slot < 8; slot++)
      EXPECT_EQ(R_SegLoopName(segloopfunc[slot]),
                "R_SegLoop" + std::to_string(SEGLOOPKINDS[slot]) + suffix);
  }
  LargeHeightRange = usezbuffer = false;
  VideoMode = 0;
  optimizedcolumnrendering = false;
  R_SelectSegLoops();
  // The checks above compare names; these two tie slots 7 and 3 to the functions themselves, so a
  // name table that is wrong in a consistent way would still show up.
  EXPECT_EQ(segloopfunc[7], R_SegLoop0_8_Direct);
  EXPECT_EQ(segloopfunc[3], R_SegLoop1_8_Direct);
  // The 128 names, each a loop of its own.
  std::set<TSegLoop> loops;
  for (int32_t kind = 0; kind < 8; kind++)
    for (const char* depth : {"_8", "_32"})
      for (const char* delivery : {"_Direct", "_Batch"})
        for (const char* z : {"", "_Z"})
          for (const char* precise : {"", "_Precise"}) {
            const std::string name = "R_SegLoop" + std::to_string(kind) + depth + delivery + z + precise;
            const TSegLoop loop = R_FindSegLoop(name);
            // ASSERT leaves the test at once, so a name that is not found does not reach the
            // reverse lookup as a null pointer.
            ASSERT_NE(loop, nullptr) << name;
            EXPECT_EQ(R_SegLoopName(loop), name);
            loops.insert(loop);
          }
  // The set drops duplicates, so 8 x 2 x 2 x 2 x 2 = 128 entries prove that no two names share a
  // function.
  EXPECT_EQ(loops.size(), 128u);
  optimizedcolumnrendering = savedoptimized;
  VideoMode = savedmode;
}

// The range runs from the lowest floor to the highest ceiling of the whole map, and exactly 2048
// units still counts as small. The third case spans 65535 units, which as a 32-bit fixed-point
// difference would wrap to -65536 and look small. In the fourth no sector is taller than 128
// units, yet together they span 2200.
TEST(LargeMapTest, TheHeightRangeAboveTwoThousandFortyEightUnits) {
  const struct {
    std::vector<std::pair<fixed_t, fixed_t>> sectors;  // floor, ceiling
    bool large;
  } cases[] = {
      {{{-1024 << 16, 1024 << 16}}, false},
      {{{-1024 << 16, (1024 << 16) + 1}}, true},
      {{{-32768 << 16, 32767 << 16}}, true},
      {{{0, 128 << 16}, {2100 << 16, 2200 << 16}}, true},  // from two sectors
      {{{0, 128 << 16}, {64 << 16, 2000 << 16}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    std::vector<sector_t> sectors(c.sectors.size());
    for (size_t i = 0; i < sectors.size(); i++) {
      sectors[i].FloorHeight = c.sectors[i].first;
      sectors[i].CeilingHeight = c.sectors[i].second;
    }
    // The global borrows the storage of a vector that lives for one pass of the loop, hence the
    // reset to null after the last case.
    Sectors = sectors.data();
    NumSectors = static_cast<int32_t>(sectors.size());
    EXPECT_EQ(R_DetectLargeMap(), c.large) << c.sectors.size();
    EXPECT_EQ(LargeHeightRange, c.large);
  }
  Sectors = nullptr;
  NumSectors = 0;
  LargeHeightRange = false;
}

// Rows 10..50 cut at windows of every shape: (first piece, second piece,
// piece 2 empty), lights 1 above and 2 below.
TEST(SplitColumn, TheWindowCutsThePieceIntoTheRowsAboveAndBelowIt) {
  // The upper piece runs down to row top and the lower one starts at row bottom, both included:
  // window 20..30 gives 10..20 and 30..50 and hides rows 21..29. Where top equals bottom the upper
  // piece stops one row earlier, so that the shared row is not covered twice. A window with top
  // below bottom counts as none: the first piece keeps the whole column and the second becomes the
  // empty 1..0 with the upper light.
  const struct {
    int32_t top, bottom;
    int32_t yl0, yh0, yl1, yh1, light1;
    bool secondempty;
  } cases[] = {
      {32767, -32768, 10, 50, 1, 0, 1, true},  // no window in the column
      {5, 60, 10, 5, 60, 50, 2, true},         // covering
      {5, 30, 10, 5, 30, 50, 2, false},        // over the top
      {30, 60, 10, 30, 60, 50, 2, true},       // over the bottom
      {20, 30, 10, 20, 30, 50, 2, false},      // inside
      {61, 40, 10, 50, 1, 0, 1, true},         // inside out
      {25, 25, 10, 24, 25, 50, 2, false},      // one row: below only
      {10, 10, 10, 9, 10, 50, 2, false},
      {70, 70, 10, 50, 70, 50, 2, true},
  };
  for (const auto& c : cases) {
    columnsplit_t<int32_t> split{};
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails.
    bool secondempty = !c.secondempty;
    // The arguments run from the lower edge to the upper: last row 50, first row 10, the light
    // above, then the window's bottom before its top, and the light below.
    R_Split3DFloorColumn(50, 10, 1, c.bottom, c.top, 2, split, secondempty);
    // The count stays 2 even when a piece has no rows; a piece with yl > yh is the empty one.
    EXPECT_EQ(split.count, 2);
    EXPECT_EQ(std::make_tuple(split.yl[0], split.yh[0], split.light[0]), std::make_tuple(c.yl0, c.yh0, 1))
        << c.top << ".." << c.bottom;
    EXPECT_EQ(std::make_tuple(split.yl[1], split.yh[1], split.light[1]), std::make_tuple(c.yl1, c.yh1, c.light1))
        << c.top << ".." << c.bottom;
    EXPECT_EQ(secondempty, c.secondempty) << c.top << ".." << c.bottom;
  }
}

// A full-screen 320 x 200 view and the textures of the wall maps; each test
// sets the range state itself.
class SegLoopColumns : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    Load(ClosedDoor());
    SetView(320, 200);
    R_ClearVisplanes();
    // The identity map turns each colour into itself, so the screen holds the raw texels whichever
    // light row is picked.
    std::iota(identity.begin(), identity.end(), 0);
    lights.fill(identity.data());
    for (size_t i = 0; i < lights.size(); i++) shaded[i] = {};
    seg_walllights = lights.data();
    wall = R_FindTextureNumForName("WALL");
    for (auto* plane : {&ceiling, &floor}) {
      plane->top = (plane == &ceiling ? ceilingtop : floortop).data();
      plane->bottom = (plane == &ceiling ? ceilingbottom : floorbottom).data();
    }
    // 0xFFFF marks a plane column as untouched; a test can tell from it which columns a loop
    // wrote.
    ceilingtop.fill(0xFFFF);
    floortop.fill(0xFFFF);
    seg_ceilingplane = &ceiling;
    seg_floorplane = &floor;
    // The range is half open: stopx 12 means that columns 10 and 11 are drawn. With all steps at
    // zero both get the same rows, scale and light.
    seg_x = 10;
    seg_stopx = 12;
    seg_heightbits = 12;
    seg_heightunit = 1 << 12;
    seg_scale = 1 << 16;
    seg_scalestep = 0;
    seg_topstep = seg_bottomstep = 0;
    seg_markceiling = seg_markfloor = seg_maskedtexture = false;
    seg_segtextured = true;
    seg_midtexture = seg_toptexture = seg_bottomtexture = 0;
    // At distance 0 the tangent term drops out, which leaves seg_offset alone to choose the
    // texture column.
    seg_distance = 0;
    seg_offset = 0;
    seg_centerangle = ANG90;
    masked.fill(0);
    seg_maskedtexturecol = masked.data();
  }
  void TearDown() override {
    // These globals point into members of the fixture, so they are cleared before the object and
    // its arrays go away.
    seg_walllights = nullptr;
    seg_ceilingplane = seg_floorplane = nullptr;
    seg_maskedtexturecol = nullptr;
    TWallFrameTest::TearDown();
  }
  // Converts screen rows to the loops' height fractions, with 12 fraction bits to match
  // seg_heightbits: row 50 is 204800.
  static int64_t Rows(int32_t rows) { return int64_t{rows} << 12; }
  void Middle() {
    seg_midtexture = wall;
    seg_midtexturemid = 0;
    seg_midtextureheight = 128;
    seg_midcolfunc = drawerslots.wallcolumnfunc128;
  }

  std::array<uint8_t, 256> identity{};
  std::array<uint8_t*, MAXLIGHTSCALE> lights{};
  std::array<std::array<uint8_t, 256>, MAXLIGHTSCALE> shaded{};
  // Plane columns are stored one place up, column x at x + 1, so the two extra entries leave room
  // for a neighbour on either side of the screen.
  std::array<uint16_t, MAXSCREENWIDTH + 2> ceilingtop{}, ceilingbottom{}, floortop{}, floorbottom{};
  std::array<int16_t, MAXSCREENWIDTH> masked{};
  visplane_t ceiling{}, floor{};
  int32_t wall = 0;
};

TEST_F(SegLoopColumns, AOneSidedWallLeavesItsColumnsClippedToItsEdges) {
  Middle();
  seg_markceiling = seg_markfloor = true;
  seg_topfrac = Rows(50);
  // The extra 100 is a small part of the 4096 in a row, and the last wall row must still be 150.
  seg_bottomfrac = Rows(150) + 100;
  R_SegLoop0_8_Direct(nullptr);
  for (int32_t x : {10, 11}) {
    EXPECT_EQ(ceilingclip[x], 49);
    EXPECT_EQ(floorclip[x], 151);
    // The ceiling plane receives rows 0..49 and the floor plane 151..viewheight - 1, which meet
    // the wall's rows 50..150 without a gap or an overlap.
    EXPECT_EQ(ceilingtop[x + 1], 0);
    EXPECT_EQ(ceilingbottom[x + 1], 49);
    EXPECT_EQ(floortop[x + 1], 151);
    EXPECT_EQ(floorbottom[x + 1], viewheight - 1);
    EXPECT_NE(screen[50 * 320 + x], 0);
    EXPECT_NE(screen[150 * 320 + x], 0);
    EXPECT_EQ(screen[49 * 320 + x], 0);
    EXPECT_EQ(screen[151 * 320 + x], 0);
  }
  EXPECT_EQ(ceilingtop[13], 0xFFFF);  // column 12 is past the range
  EXPECT_EQ(ceilingclip[12], -1);
  // An empty range changes nothing.
  seg_x = 40;
  seg_stopx = 40;
  R_SegLoop0_8_Direct(nullptr);
  EXPECT_EQ(ceilingclip[40], -1);
  EXPECT_EQ(floorclip[40], viewheight);
}

TEST_F(SegLoopColumns, ATopEdgeBelowTheViewHandsTheCeilingEveryOpenRow) {
  seg_markceiling = true;
  seg_topfrac = Rows(viewheight + 30);
  seg_bottomfrac = Rows(viewheight + 40);
  // Leaves rows 0..149 open in column 10. The wall's top at row 230 lies past both limits: the
  // plane's last row is cut to 149 by the floor clip, while the top itself is held at viewheight +
  // 1.
  floorclip[10] = 150;
  R_SegLoop0_8_Direct(nullptr);
  EXPECT_EQ(ceilingtop[11], 0);
  EXPECT_EQ(ceilingbottom[11], 149);
  EXPECT_EQ(ceilingclip[10], viewheight);  // yl - 1 with yl = viewheight + 1
}

TEST_F(SegLoopColumns, TextureColumnsAndMaskedColumnsFromTheRawOffset) {
  Middle();
  seg_maskedtexture = true;
  // The texture column is the upper 16 bits of the raw offset, unsigned, so -1 gives 65535. The
  // masked column keeps three more bits, the eighths of a texel, and its sign: 0x12000 is 1.125
  // texels, hence column 1 and 0x12000 >> 13 = 9.
  const struct {
    fixed_t raw;
    int32_t column;
    int16_t masked;
  } cases[] = {{0x00012000, 1, 9}, {-1, 65535, -1}, {0x00400000, 64, 0x200}};
  for (const auto& c : cases) {
    seg_offset = c.raw;  // the distance is 0: raw = offset
    seg_topfrac = 0;
    seg_bottomfrac = Rows(10);
    // The case before has narrowed both columns; unless they are opened again the loop may draw
    // nothing and leave an old col_source behind.
    ceilingclip[10] = ceilingclip[11] = -1;
    floorclip[10] = floorclip[11] = static_cast<int16_t>(viewheight);
    R_SegLoop0_8_Direct(nullptr);
    EXPECT_EQ(masked[10], c.masked) << c.raw;
    EXPECT_EQ(columnstate.col_source, R_GetWallColumn8(wall, c.column)) << c.raw;
  }
}

TEST_F(SegLoopColumns, TheLightIndexTakesTheWholeProductAndClamps) {
  // Gives each light row an array of its own, so that the pointer in col_colormap shows which
  // index was chosen.
  for (size_t i = 0; i < lights.size(); i++) lights[i] = shaded[i].data();
  const struct {
    fixed_t scale;
    int32_t index;
  } cases[] = {{1 << 16, 16}, {6710887, 47}, {0x7FFFFFFF, 47}, {(48 << 12) - 1, 47}, {4095, 0}, {-(1 << 16), 0}};
  // At this width the index is the scale >> 12, held to 0..47: 65536 gives 16 and 4095 gives 0.
  // 6710887 x 320 is 2147483840, just above the largest 32-bit integer, so a product cut to 32
  // bits would turn negative and land on row 0 instead of 47.
  for (const auto& c : cases) {
    seg_scale = c.scale;
    seg_topfrac = seg_bottomfrac = 0;
    R_SegLoop0_8_Direct(nullptr);
    EXPECT_EQ(columnstate.col_colormap, lights[static_cast<size_t>(c.index)]) << c.scale;
  }
}

TEST_F(SegLoopColumns, TheTrueColourMembersLightByTheFactorOfTheScale) {
  R_InitPrecalc();
  SetView32(320, 200);
  // Rows of the colormap table, as the 32-bit colour of a row needs.
  lights.fill(ActiveColormaps);
  seg_walllights = lights.data();
  Middle();
  seg_midcolfunc = drawerslots.wallcolumnfunc128;
  seg_offset = 0x12000;  // column 1 and an eighth
  seg_topfrac = Rows(50);
  seg_bottomfrac = Rows(60);
  // The row of walllightfactors the loop reads; the test sets it by hand because no wall setup
  // runs here.
  columnstate.col_lightlevel = 9;
  struct TCase {
    fixed_t scale;
    int32_t index;
  };
  // The factor index is the scale x 320 / 32 / width, from the whole product.
  for (const TCase c : {TCase{0x10000, 2048}, TCase{31, 0}, TCase{0x17FC0, 3070}, TCase{0x17FE0, 3071},
                        TCase{0x7FFFFFF0, 3071}}) {
    seg_scale = c.scale;
    // The middle closed the columns the last time.
    for (int32_t x : {10, 11}) {
      ceilingclip[x] = -1;
      floorclip[x] = static_cast<int16_t>(viewheight);
    }
    R_SegLoop0_32_Direct(nullptr);
    const int32_t light = walllightfactors[9][c.index];
    EXPECT_EQ(columnstate.col_light32, light) << c.scale;
    // The offset in eighths of a texel is 9, and its low three bits leave 1.
    EXPECT_EQ(columnstate.col_subcolumn, 1) << c.scale;
    // Texture column 1 holds colour 64 + 1; row 55 lies inside the wall's 50..60.
    EXPECT_EQ(frame32[55 * 320 + 11], R_LightColour32(TranslatedPalette32[64 + 1], light)) << c.scale;
  }
  // The float form reads its own set of variables, in the same units as the fixed ones, so the
  // scale is again 0x10000 and the index 2048. The clips are not reopened, as only the light is
  // checked.
  seg_scalef = 0x10000;
  seg_scalestepf = 0;
  seg_topfracf = static_cast<double>(Rows(50));
  seg_bottomfracf = static_cast<double>(Rows(60));
  R_SegLoop1_32_Direct(nullptr);
  EXPECT_EQ(columnstate.col_light32, walllightfactors[9][2048]);
  // A fixed colormap gives its own factor, the inverse map the inverse grey;
  // forced colormaps the factor of the wall's row.
  const bool savedforce = forcecolormaps;
  const int32_t savednum = viewfixedcolormapnum;
  struct TFixed {
    bool fixed, force;
    int32_t num, row, light;
  };
  // The last case starts 3 rows of 256 bytes into the colormap table, and each row takes 2048 off
  // the full 0x10000: 65536 - 6144 = 59392. It also sets viewfixedcolormap back to null.
  for (const TFixed f : {TFixed{true, false, 32, 0, -1}, TFixed{true, false, 1, 0, 0x10000},
                         TFixed{false, true, 0, 3, 0x10000 - 3 * 2048}}) {
    viewfixedcolormap = f.fixed ? ActiveColormaps + 256 : nullptr;
    viewfixedcolormapnum = f.num;
    forcecolormaps = f.force;
    lights.fill(ActiveColormaps + 256 * f.row);
    seg_scale = 0x10000;
    R_SegLoop0_32_Direct(nullptr);
    EXPECT_EQ(columnstate.col_light32, f.light) << f.num << " " << f.row;
  }
  forcecolormaps = savedforce;
  viewfixedcolormapnum = savednum;
  R_Clear32Cache();
  R_ShutDownPrecalc();
}

TEST_F(SegLoopColumns, AFloorClipFarAboveTheTopStaysClosedInsteadOfWrapping) {
  seg_markfloor = true;
  seg_topfrac = Rows(-40010);
  seg_bottomfrac = Rows(-40000);
  R_SegLoop0_8_Direct(nullptr);
  // yh + 1 = -39999 would wrap to 25537 in 16 bits and reopen the column.
  EXPECT_EQ(floorclip[10], -1);
  // A column counts as closed when its floor clip is no more than its ceiling clip + 1; here -1
  // against -1 + 1.
  EXPECT_TRUE(R_MarkClosedColumns(10, 10));
}

TEST_F(SegLoopColumns, TheFloatFormDrawsAMiddleAboveTheViewAsItsFirstRow) {
  Middle();
  seg_scalef = 65536.0;
  seg_scalestepf = 0;
  // Rows -10..-5, both edges above the screen, yet the float form must put one row of wall at row
  // 0 and then close the column.
  seg_topfracf = -10.0 * 4096;
  seg_bottomfracf = -5.0 * 4096;
  seg_topstepf = seg_bottomstepf = 0;
  R_SegLoop1_8_Direct(nullptr);
  EXPECT_NE(screen[10], 0);
  EXPECT_EQ(screen[320 + 10], 0);
  EXPECT_EQ(ceilingclip[10], viewheight);
  EXPECT_EQ(floorclip[10], -1);
  // The fixed form hands the same piece over with yl > yh: nothing drawn.
  std::fill(screen.begin(), screen.end(), 0);
  // The float pass closed the column; without this the fixed form would draw nothing for that
  // reason and the check below would prove nothing.
  ceilingclip[10] = -1;
  floorclip[10] = static_cast<int16_t>(viewheight);
  seg_topfrac = Rows(-10);
  seg_bottomfrac = Rows(-5);
  R_SegLoop0_8_Direct(nullptr);
  EXPECT_EQ(screen[10], 0);
}

}  // namespace
