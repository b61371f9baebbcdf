// The OpenGL renderer's entry: its console commands, the view size from the
// window and screen blocks, and the view set-up of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_defaults.h"
#include "OPENGL/gl_renderer.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_viewsetup.h"
#include "walk_fixture.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

// Runs one console line and returns what it printed, since the capture lives just as long as the
// call. C_ExecuteCmd returns true even when a command turns down its value, as the
// lightboostfactor 2000 case below shows, so a caller has to judge success by the text.
std::string RunCmd(const std::string& line) {
  TCapturePrint print;
  EXPECT_TRUE(C_ExecuteCmd(line)) << line;
  return print.Text();
}

TEST(GLRendererCommands, SettingsPrintTheirValueAndTheFactorKeepsItsRange) {
  TKeep<bool, bool, int32_t, int32_t, int32_t> keep{zaxisshift, viewsizepending, lightboostfactor, gl_screenwidth,
                                                   gl_screenheight};
  R_AddRendererCommandsGL();
  zaxisshift = false;
  viewsizepending = false;
  EXPECT_EQ(RunCmd("zaxisshift on"), "Current setting: zaxisshift = TRUE.\r\n");
  EXPECT_TRUE(viewsizepending);
  // Cleared by hand, so that the next check can tell a query from a change: the command without an
  // argument prints the value but must not ask for a new view size.
  viewsizepending = false;
  EXPECT_EQ(RunCmd("zaxisshift"), "Current setting: zaxisshift = TRUE.\r\n");
  EXPECT_FALSE(viewsizepending);
  gl_screenwidth = 800;
  gl_screenheight = 600;
  EXPECT_EQ(RunCmd("screenwidth"), "ScreenWidth = 800.\r\n");
  EXPECT_EQ(RunCmd("screenheight"), "ScreenHeight = 600.\r\n");
  EXPECT_EQ(RunCmd("resettexturecache"), "Texture cache reset\r\n");
  EXPECT_EQ(RunCmd("clearcache"), "Texture cache clear\r\n");
  // 2000 lies above 1024, and the factor must stay 192: a value out of range is dropped, not
  // clamped to the nearer end.
  lightboostfactor = 192;
  EXPECT_EQ(RunCmd("lightboostfactor 2000"), "Please specify a value in range [16..1024]\r\n");
  EXPECT_EQ(lightboostfactor, 192);
}

class GLViewSize : public ::testing::Test {
 protected:
  void SetUp() override { widescreensupport = false; }
  // A member is built before SetUp and destroyed after TearDown, so the values are taken before
  // widescreensupport is changed. The template types follow the order of the variables.
  TKeep<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool, bool> keep_{
      gl_screenwidth, gl_screenheight, screenblocks, viewwidth, viewheight, viewwindowx, viewwindowy,
      widescreensupport, viewsizepending};
};

TEST_F(GLViewSize, ScreenBlocksCutTheWindowAndOnlySmallViewsLoseTheirLowBits) {
  // Height takes 159/200 of the window, then a tenth, then the blocks, truncating at each step.
  // 600 gives 477, 47 and 47 x 9 = 423, masked to 416; multiplying before dividing would give 429
  // and 424, so this case pins the order. From 10 blocks up nothing is masked, and 11 and 12 both
  // fill the window.
  const struct {
    int32_t width, height, blocks, viewwidth, viewheight;
  } cases[] = {
      {640, 480, 11, 640, 480}, {640, 480, 12, 640, 480},
      {640, 480, 10, 640, 381},               // 480 x 159 / 200 = 381.6, low bits kept
      {800, 600, 10, 800, 477},               //
      {800, 600, 9, 720, 416},                // 47 x 9 = 423 -> 416
      {1366, 768, 7, 952, 427 & ~7},          // 1366 x 7 / 10 = 956 -> 952; 61 x 7 = 427 -> 424
      {320, 200, 3, 96, 15 * 3 & ~7},         // 15 x 3 = 45 -> 40
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " blocks " + std::to_string(c.blocks));
    gl_screenwidth = c.width;
    gl_screenheight = c.height;
    screenblocks = c.blocks;
    // Raised for each case, so that the next check sees R_ExecuteSetViewSize itself clear it.
    viewsizepending = true;
    R_ExecuteSetViewSize();
    EXPECT_FALSE(viewsizepending);
    EXPECT_EQ(viewwidth, c.viewwidth);
    EXPECT_EQ(viewheight, c.viewheight);
    EXPECT_EQ(centerx, c.viewwidth / 2);
    EXPECT_EQ(centery, c.viewheight / 2);
    EXPECT_EQ(centerxfrac, centerx << 16);
    EXPECT_EQ(projection, centerx << 16) << "no widescreen stretch";
    // The divisions truncate before the shift, so projectiony has no fraction bits. The window's
    // own width and height go in, not the view's: 800 x 600 at 10 blocks gives 600 x 400 x 320 /
    // 200 / 800 = 480.
    EXPECT_EQ(projectiony, static_cast<fixed_t>(int64_t{c.height} * centerx * 320 / 200 / c.width << 16));
  }
}

// The view from a player standing in the walk fixture's one sector.
class GLSetupFrame : public TWalkTest {
 protected:
  void SetUp() override {
    TWalkTest::SetUp();
    room = Sector(0, 128);
    // No subsector belongs to this sector, so the player cannot stand in it; the colormap test
    // uses it as the room's heightsec.
    transfer = Sector(16, 96);
    Subsector(room, 0, 0);
    // Without nodes there is no tree to search, so the single subsector holds the player at any
    // position.
    NumNodes = 0;
    Install();
    // 34 maps of 256 bytes each, enough for the fixed colormap 32 used below. The globals point
    // into this vector, so it must not be resized while they do.
    maps.assign(34 * 256, 0);
    Colormaps = ActiveColormaps = maps.data();
    ActiveColormapsSize = ColormapsSize = static_cast<int32_t>(maps.size());
    R_ResetViewSetup();
    zaxisshift = true;
    chasecamera = false;
    mo.x = 10 << 16;
    mo.y = 20 << 16;
    // A full turn is 2^32, so this is 45 degrees.
    mo.angle = 0x20000000;
    player = {};
    player.mo = &mo;
    player.viewz = 41 << 16;
  }
  void TearDown() override {
    R_ResetViewSetup();
    // Not among the values in keepmaps_, so the angle offset one test sets has to be put back
    // here.
    viewangleoffset = 0;
    TWalkTest::TearDown();
  }
  int32_t room = 0, transfer = 0;
  std::vector<uint8_t> maps;
  mobj_t mo{};
  player_t player{};
  // Declared after maps and so destroyed before it: the globals stop pointing at the vector before
  // its memory goes.
  TKeep<uint8_t*, uint8_t*, int32_t, int32_t, bool, bool, customcolormap_t*, int32_t, bool> keepmaps_{
      Colormaps, ActiveColormaps, ActiveColormapsSize, ColormapsSize, zaxisshift, chasecamera, CustomColormaps,
      CustomColormapCount, palettechanged};
};

TEST_F(GLSetupFrame, TheEyeStaysInsideTheSectorWithTheFloorTestedFirst) {
  const struct {
    int32_t floor, ceiling, eye, expected;
  } cases[] = {{0, 128, 41, 41}, {0, 128, 200, 124}, {0, 128, -5, 4}, {0, 6, 2, 4}, {0, 6, 5, 2}};
  for (const auto& c : cases) {
    sectors[room].FloorHeight = c.floor << 16;
    sectors[room].CeilingHeight = c.ceiling << 16;
    player.viewz = c.eye << 16;
    const int32_t before = visitcount;
    R_SetupFrame(&player);
    EXPECT_EQ(viewz, c.expected << 16) << c.ceiling << " " << c.eye;
    EXPECT_EQ(visitcount, before + 1);
  }
  EXPECT_EQ(viewx, 10 << 16);
  EXPECT_EQ(viewangle, 0x20000000u);
}

TEST_F(GLSetupFrame, TheLookBucketNeedsFreeLookAndNoAngleOffset) {
  // The bucket is the size of the look divided by 16, rounded down and without its sign: 600 / 16
  // = 37.5 gives 37, and 31 / 16 gives 1.
  player.look = -600;
  R_SetupFrame(&player);
  EXPECT_EQ(viewlookbucket, 37);
  player.look = 31;
  R_SetupFrame(&player);
  EXPECT_EQ(viewlookbucket, 1);
  player.look = -600;
  zaxisshift = false;
  R_SetupFrame(&player);
  EXPECT_EQ(viewlookbucket, 0);
  zaxisshift = true;
  // A quarter turn. It is added to the player's angle, 0x20000000 + 0x40000000, and forces bucket
  // 0 although free look is on again.
  viewangleoffset = 0x40000000;
  R_SetupFrame(&player);
  EXPECT_EQ(viewlookbucket, 0);
  EXPECT_EQ(viewangle, 0x60000000u);
}

TEST_F(GLSetupFrame, AChangedHeightTransferColormapRefreshesThePaletteOnce) {
  std::vector<customcolormap_t> custom(2);
  CustomColormaps = custom.data();
  CustomColormapCount = 2;
  for (auto& map : custom) {
    map.data.assign(34 * 256, 0);
    map.mapcount = 34;
  }
  sectors[room].heightsec = transfer;
  sector_t& t = sectors[transfer];
  // The three numbers index CustomColormaps, and -1 stands for no map.
  t.bottommap = 0;
  t.midmap = 1;
  t.topmap = -1;
  R_SetupFrame(&player);  // between the transfer's floor and ceiling: the middle map
  EXPECT_EQ(activecustomcolormap, &custom[1]);
  EXPECT_TRUE(palettechanged);
  // The set-up raises the flag but does not lower it for an unchanged map, so the test clears it
  // to see whether the next frame raises it again.
  palettechanged = false;
  R_SetupFrame(&player);
  EXPECT_FALSE(palettechanged) << "the same map again";
  // 110 is above the transfer's 96 but below the room's limit of 124, so the eye is not moved
  // back.
  player.viewz = 110 << 16;  // above the transfer's ceiling: no map
  R_SetupFrame(&player);
  EXPECT_EQ(activecustomcolormap, nullptr);
  EXPECT_TRUE(palettechanged);
  palettechanged = false;
  R_SetupFrame(&player);
  EXPECT_FALSE(palettechanged);
  player.fixedcolormap = 32;
  R_SetupFrame(&player);
  EXPECT_EQ(viewfixedcolormap, ActiveColormaps + 32 * 256);
  // custom dies with this test body, before TearDown runs and before keepmaps_ is destroyed, so
  // the pointer into it is dropped here.
  CustomColormaps = nullptr;
  CustomColormapCount = 0;
}

}  // namespace
