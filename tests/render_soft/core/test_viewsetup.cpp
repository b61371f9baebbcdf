// The frame's view from the player: the view point and its corrections, the
// clamp to the sector, the look shift, the colormaps and the visit counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/view_fixture.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

constexpr fixed_t UNIT = FRACUNIT;

// One open sector (and a second for 3D floors and height transfers) in one
// subsector without lines: everything is in sight.
class ViewSetup : public TViewStateTest {
 protected:
  void SetUp() override {
    TViewStateTest::SetUp();
    // The tests point these globals at members of the fixture, which die with it, so the old
    // values must be put back in TearDown.
    saved = {Sectors, NumSectors, Subsectors, NumSubsectors, Nodes, NumNodes};
    savedsettings = {zaxisshift, usefake3d, chasecamera, chasecamera_viewxy, chasecamera_viewz};
    savedmaps = ActiveColormaps;
    savedmapsize = ActiveColormapsSize;
    savedcolormaps = Colormaps;
    sectors.assign(2, sector_t{});
    for (sector_t& s : sectors) {
      s.CeilingHeight = 128 * UNIT;
      // -1 means no height transfer and no 3D floor; a zero left by the initialiser would name
      // sector 0.
      s.heightsec = s.MidSector = -1;
    }
    subsector = {};
    subsector.Sector = &sectors[0];
    Sectors = sectors.data();
    NumSectors = 2;
    Subsectors = &subsector;
    NumSubsectors = 1;
    // Without nodes, every point falls in the one subsector.
    Nodes = nullptr;
    NumNodes = 0;
    maps.assign(NUMCOLORMAPS * 256, 0);
    Colormaps = ActiveColormaps = maps.data();
    ActiveColormapsSize = static_cast<int32_t>(maps.size());
    R_ResetViewSetup();
    R_RenderHooks = {};
    zaxisshift = true;
    usefake3d = chasecamera = false;
    mo.x = 100 * UNIT;
    mo.y = 200 * UNIT;
    mo.height = 16 * UNIT;
    player.mo = &mo;
    player.viewz = 41 * UNIT;
  }
  void TearDown() override {
    // The ties must list the globals in the same order as SetUp stored them. Several have the same
    // type, so a swapped pair would compile and restore the wrong values.
    std::tie(Sectors, NumSectors, Subsectors, NumSubsectors, Nodes, NumNodes) = saved;
    std::tie(zaxisshift, usefake3d, chasecamera, chasecamera_viewxy, chasecamera_viewz) = savedsettings;
    ActiveColormaps = savedmaps;
    ActiveColormapsSize = savedmapsize;
    Colormaps = savedcolormaps;
    R_ResetViewSetup();
    R_RenderHooks = {};
    // The offset is not among the saved values, so a test that turns the view has to be undone
    // here.
    viewangleoffset = 0;
    TViewStateTest::TearDown();
  }
  // A 640 x 400 frame with a window of the given height.
  void Window(int32_t blocks, int32_t height) {
    SetFrame(640, 400);
    screenblocks = blocks;
    viewheight = height;
    // The unshifted centre row, for example 159 for 318 rows; the look is added to it.
    centery = height / 2;
  }

  std::vector<sector_t> sectors;
  subsector_t subsector{};
  std::vector<uint8_t> maps;
  mobj_t mo{};
  player_t player{};
  std::tuple<sector_t*, int32_t, subsector_t*, int32_t, node_t*, int32_t> saved;
  std::tuple<bool, bool, bool, int32_t, int32_t> savedsettings;
  uint8_t* savedmaps = nullptr;
  int32_t savedmapsize = 0;
  uint8_t* savedcolormaps = nullptr;
};

TEST_F(ViewSetup, TheEyeStaysFourUnitsInsideTheSectorAndTheFloorWinsInALowOne) {
  const struct {
    fixed_t ceiling, eye, expected;
  } cases[] = {
      {6 * UNIT, 2 * UNIT, 4 * UNIT},        // 6 units tall: the floor's margin wins
      {128 * UNIT, 41 * UNIT, 41 * UNIT},    // inside: kept
      {128 * UNIT, 200 * UNIT, 124 * UNIT},  // above: under the ceiling
      {128 * UNIT, -5 * UNIT, 4 * UNIT},     // below: over the floor
  };
  // In the 6-unit sector the ceiling allows at most 2 and the floor asks for at least 4. The
  // result is 4, so the floor's limit has the last word.
  for (const auto& c : cases) {
    sectors[0].CeilingHeight = c.ceiling;
    player.viewz = c.eye;
    R_SetupViewFrame(&player);
    EXPECT_EQ(viewz, c.expected) << c.ceiling << " " << c.eye;
  }
  EXPECT_EQ(viewsubsector, &subsector);
  EXPECT_FALSE(view3dfloorseen);
  sectors[0].MidSector = 1;
  R_SetupViewFrame(&player);
  EXPECT_TRUE(view3dfloorseen);
}

TEST_F(ViewSetup, TheAngleAddsTheHorizontalLookAndTheOffset) {
  // The horizontal look counts in the top byte of the angle: 64 is 0x40000000, and with the
  // thing's 0x10000000 gives 0x50000000. The sine tables are indexed by the upper 16 bits, here
  // 0x5000.
  mo.angle = 0x10000000;
  player.lookhorizontal = 64;
  player.extralight = 3;
  R_SetupViewFrame(&player);
  EXPECT_EQ(viewangle, 0x50000000u);
  EXPECT_EQ(viewextralight, 3);
  EXPECT_EQ(viewplayer, &player);
  EXPECT_EQ(viewsine, FineSineTable65536[0x5000]);
  EXPECT_EQ(viewcosine, FineCosineTable65536[0x5000]);
  // The floating-point sine takes 4294967295 as the full circle. Dividing by 2^32 instead would be
  // off by about 2e-10, far outside the tolerance.
  EXPECT_NEAR(viewsinef, std::sin(0x50000000 * 2.0 * M_PI / 4294967295.0), 1e-12);
  viewangleoffset = 0x20000000;
  R_SetupViewFrame(&player);
  EXPECT_EQ(viewangle, 0x70000000u);
}

TEST_F(ViewSetup, TheTeleportZoomMovesTheViewBackAlongTheThingsAngle) {
  player.teleportzoom = 15 * UNIT;
  R_SetupViewFrame(&player);
  // 15^2 / 15 units through a cosine of 65535.
  EXPECT_EQ(viewx, 100 * UNIT - 983025);
  // Table entry 0 is read instead of assuming a sine of 0, and the product is rounded down as in
  // the view code.
  EXPECT_EQ(viewy, 200 * UNIT - FixedMulFloor(983040, FineSineTable65536[0]));
  player.teleportzoom = 0;
  R_SetupViewFrame(&player);
  EXPECT_EQ(viewx, 100 * UNIT);
}

TEST_F(ViewSetup, TheLookShiftsTheCentreRowRoundedToEven) {
  int32_t rebuilt = 0;
  // The hook is a plain function pointer, so its lambda can capture nothing and reaches the local
  // count through a static.
  static int32_t* counter;
  counter = &rebuilt;
  R_RenderHooks.BuildRowSlopes = [] { ++*counter; };
  // The shifts fit look * blocks / 80 rows in this frame: 160 * 11 / 80 = 22 moves row 200 to 222.
  // Twelve blocks would give 24 if they were not held to 11. Halves go to the even row, so 159.5
  // and 160.5 both become 160.
  const struct {
    int32_t blocks, height, look, centre;
  } cases[] = {
      {10, 318, 4, 160},    // 159.5
      {10, 318, 12, 160},   // 160.5
      {11, 400, 160, 222},
      {12, 400, 160, 222},  // more than 11 blocks count as 11
      {10, 318, -80, 149},
  };
  for (const auto& c : cases) {
    Window(c.blocks, c.height);
    player.look = c.look;
    rebuilt = 0;
    R_SetupViewFrame(&player);
    EXPECT_EQ(centery, c.centre) << c.blocks << " " << c.look;
    EXPECT_EQ(centeryfrac, c.centre << FRACBITS);
    EXPECT_EQ(rebuilt, 1);
  }
  // No shift with the look at 0 unless a recentre is asked, nor with the
  // axis shift off, nor for side views.
  Window(10, 318);
  player.look = 0;
  R_SetupViewFrame(&player);
  EXPECT_EQ(centery, 159);
  viewrecentre = true;
  // A wrong centre shows that the recentre really computes 318 / 2 = 159. The request stays set
  // after this frame and is cleared by the one with the axis shift off.
  centery = 100;
  R_SetupViewFrame(&player);
  EXPECT_EQ(centery, 159);
  EXPECT_TRUE(viewrecentre);
  player.look = 160;
  zaxisshift = false;
  R_SetupViewFrame(&player);
  EXPECT_EQ(centery, 159);
  EXPECT_FALSE(viewrecentre);
  zaxisshift = true;
  // A look of 160 would move the centre by 20 rows, but a view turned by an offset keeps it at
  // 159.
  viewangleoffset = ANG90;
  R_SetupViewFrame(&player);
  EXPECT_EQ(centery, 159);
}

TEST_F(ViewSetup, AViewSizeChangeFollowsEveryNewLookFromTheFirstFrameOn) {
  static int32_t changes;
  changes = 0;
  R_RenderHooks.ExecuteViewSizeChange = [] { changes++; };
  // The first call counts as a change even with the look at 0, because no look has been applied
  // since the reset. After that, only a different look triggers the hook.
  R_UpdateViewForLook(&player);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(viewplayer, &player);
  R_UpdateViewForLook(&player);
  EXPECT_EQ(changes, 1);
  player.look = 10;
  R_UpdateViewForLook(&player);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(lastappliedlook, 10);
}

TEST_F(ViewSetup, TheChaseCameraSitsBehindAndCloserPerFailedTry) {
  static int32_t filled;
  filled = -1;
  R_RenderHooks.RestoreBorderRows = [](int32_t colour) { filled = colour; };
  chasecamera = true;
  chasecamera_viewxy = 64;
  chasecamera_viewz = 16;
  mo.z = 20 * UNIT;
  R_SetupViewFrame(&player);
  // Facing east: the first point is 64 units west, in sight.
  const fixed_t first = FineCosineTable65536[0x8000] * 64;
  // The camera lies at the thing's angle plus half a turn, which is table index 0x8000. Its height
  // is the thing's 20 plus its height of 16 plus the camera's 16, so 52 units.
  EXPECT_EQ(viewx, 100 * UNIT + first);
  EXPECT_EQ(viewy, 200 * UNIT + FineSineTable65536[0x8000] * 64);
  EXPECT_EQ(viewz, 20 * UNIT + 16 * UNIT + 16 * UNIT);
  EXPECT_EQ(filled, -1);
  // A slab round every camera point: all 65 tries fail, the last is used
  // and the window is blacked out first.
  sectors[0].MidSector = 1;
  // The slab reaches from 0 to 100 units, so the camera at 52 is inside it wherever it moves.
  sectors[1].FloorHeight = 0;
  sectors[1].CeilingHeight = 100 * UNIT;
  R_SetupViewFrame(&player);
  int64_t dx = first;
  // After the first try the distance shrinks to 31/32 each time, from 64 to about 8.4 units after
  // 64 steps. The loop repeats the division because each step drops its fraction, which a single
  // power would not reproduce.
  for (int32_t i = 0; i < 64; i++) dx = dx * 31 / 32;
  EXPECT_EQ(viewx, 100 * UNIT + dx);
  EXPECT_EQ(filled, BlackColorIndex);
}

TEST_F(ViewSetup, TheQuakeBlendsTwoShakenPointsByItsFraction) {
  // A time of 2.5 splits into cursor 2 and fraction 0.5, so both points weigh the same.
  player.quaketime = 5 * UNIT / 2;
  player.quakestrength = UNIT;
  R_SetupViewFrame(&player);
  // Cursor 2 gives the first point's offsets, cursor 3 the second's.
  const auto offset = [](int32_t index) { return (4 - RandomTable[index] % 8) * UNIT; };
  // Each point takes x from the entry after its cursor and y from the one after that, so the first
  // point's y and the second's x share entry 4. Offsets run from -3 to 4 units, which bounds the
  // blend.
  const double x0 = 100.0 * UNIT + offset(3), y0 = 200.0 * UNIT + offset(4);
  const double x1 = 100.0 * UNIT + offset(4), y1 = 200.0 * UNIT + offset(5);
  EXPECT_EQ(viewx, static_cast<fixed_t>(std::nearbyint(0.5 * x0 + 0.5 * x1)));
  EXPECT_EQ(viewy, static_cast<fixed_t>(std::nearbyint(0.5 * y0 + 0.5 * y1)));
  EXPECT_LE(std::abs(viewx - 100 * UNIT), 4 * UNIT);
}

TEST_F(ViewSetup, TheColormapsFollowTheSectorAndThePlayer) {
  palettechanged = false;
  R_SetupViewFrame(&player);
  // No height transfer: number -1, which still differs from the start.
  EXPECT_EQ(lastcolormapnum, -1);
  EXPECT_TRUE(palettechanged);
  EXPECT_EQ(activecustomcolormap, nullptr);
  EXPECT_EQ(ActiveColormaps, maps.data());
  EXPECT_EQ(viewfixedcolormap, nullptr);
  palettechanged = false;
  R_SetupViewFrame(&player);
  EXPECT_FALSE(palettechanged);
  // A number past the loaded custom colormaps is none.
  sectors[0].heightsec = 1;
  // Colormap 3 is not loaded, so the number stays -1 as in the frame before and the palette is not
  // refreshed.
  sectors[1].midmap = 3;
  R_SetupViewFrame(&player);
  EXPECT_FALSE(palettechanged);
  player.fixedcolormap = 5;
  R_SetupViewFrame(&player);
  EXPECT_EQ(viewfixedcolormapnum, 5);
  EXPECT_EQ(viewfixedcolormap, maps.data() + 5 * 256);
  // With a fixed colormap every light row is the same table, so walls ignore their light level.
  for (uint8_t* row : fixedwalllightrow) EXPECT_EQ(row, viewfixedcolormap);
  EXPECT_EQ(walllights, fixedwalllightrow);
  // NUMCOLORMAPS is one past the last table. It falls back to table 0, whereas a player value of 0
  // means no fixed colormap and gives null.
  player.fixedcolormap = NUMCOLORMAPS;
  R_SetupViewFrame(&player);
  EXPECT_EQ(viewfixedcolormap, maps.data());
  player.fixedcolormap = 0;
  R_SetupViewFrame(&player);
  EXPECT_EQ(viewfixedcolormap, nullptr);
  // One visit for each of the six R_SetupViewFrame calls in this test.
  EXPECT_EQ(visitcount, 6);
}

TEST_F(ViewSetup, ACustomColormapTakesTheTablesWhileTheViewIsInItsSector) {
  customcolormap_t map;
  map.data.assign(40 * 256, 9);
  map.mapcount = 40;
  CustomColormaps = &map;
  CustomColormapCount = 1;
  const int32_t savedsize = ColormapsSize;
  // The default size must match the fixture's tables, because it is what comes back once the view
  // leaves the sector.
  ColormapsSize = ActiveColormapsSize;
  sectors[0].heightsec = 1;
  sectors[1].midmap = 0;
  // The view's sector names sector 1 through heightsec, and that sector's midmap of 0 picks the
  // first custom colormap.
  R_SetupViewFrame(&player);
  EXPECT_EQ(activecustomcolormap, &map);
  EXPECT_EQ(ActiveColormaps, map.data.data());
  EXPECT_EQ(ActiveColormapsSize, 40 * 256);
  EXPECT_EQ(currentwalllighttable, map.scalelight);
  EXPECT_EQ(currentplanelighttable, map.zlight);
  EXPECT_EQ(map.zlight[15][0], map.data.data());  // its light tables are built
  EXPECT_EQ(CustomColormapTranslation, map.data.data());
  EXPECT_TRUE(palettechanged);
  // Out of the sector the default tables come back.
  palettechanged = false;
  sectors[0].heightsec = -1;
  R_SetupViewFrame(&player);
  EXPECT_EQ(activecustomcolormap, nullptr);
  EXPECT_EQ(ActiveColormaps, maps.data());
  EXPECT_EQ(ActiveColormapsSize, static_cast<int32_t>(maps.size()));
  EXPECT_EQ(currentwalllighttable, walllighttable);
  EXPECT_EQ(currentplanelighttable, planelighttable);
  EXPECT_EQ(CustomColormapTranslation, nullptr);
  EXPECT_TRUE(palettechanged);
  // The map is a local, so the global pointer must be dropped before it goes out of scope. EXPECT
  // does not leave the test on a failure, so these lines are still reached.
  CustomColormaps = nullptr;
  CustomColormapCount = 0;
  ColormapsSize = savedsize;
}

}  // namespace
