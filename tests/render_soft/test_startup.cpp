// The renderer's start-up and shut-down steps and what they install.
#include <gtest/gtest.h>

#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/r_border.h"
#include "render_soft/r_seggeometry.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_startup.h"
#include "render_soft/r_viewsize.h"
#include "resources/v_palette.h"
#include "resources/v_surface.h"
#include "world/p_setup.h"
#include "world/r_texturenames.h"
#include "world/r_viewrecentre.h"

namespace {

// Takes the renderer through one full start-up and shut-down on a small set of data lumps and
// checks what each leaves in global state. The data has to be installed before R_Init; after it,
// the test looks at the printed steps, the texture lookup, the light tables, the console commands
// and the function pointers handed to other modules, and calls some of those links to see them
// work. R_ShutDown must then clear the hooks again. TearDown resets the globals the run touched,
// so that other tests start from a known state.
class RendererStartUp : public TRenderDataTest {
 protected:
  void TearDown() override {
    // Registered commands and pending view or palette requests live in globals, so they are
    // cleared here before the base fixture takes down its data.
    C_ResetCmds();
    requestedblocks = requesteddepth = -1;
    viewsizepending = palettechanged = false;
    TRenderDataTest::TearDown();
  }
};

TEST_F(RendererStartUp, StartUpInstallsTheCataloguesAndHooksShutDownTakesThemBack) {
  Add("PALETTE", GreyPalette());
  AddRenderDataLumps(wad);
  Install();
  // The capture has to exist before R_Init, because the text it collects is compared whole, from
  // the first step on.
  TCapturePrint print;
  R_Init();
  // An exact match fixes the order of the steps as well as their presence, so adding, moving or
  // renaming a step means changing this text.
  EXPECT_EQ(print.Text(),
            "R_Init32Cache\r\nR_InitFake3D\r\nR_InitAspect\r\nR_InitData\r\nR_InitCustomColormaps\r\n"
            "R_InitRippleEffects\r\nR_InitInterpolations\r\nR_InitPointToAngle\r\nR_InitTables\r\n"
            "R_SetViewSize\r\nR_InitPlanes\r\nR_InitLightTables\r\nR_InitSkyMap\r\nR_InitTranslationsTables\r\n"
            // No colormap extensions in this data.
            "\r\nI_Warning: Colormap extensions not found, using default translations\r\n"
            "R_InitTransparency8Tables\r\nR_InitPrecalc\r\nR_InitVoxels\r\n"
            "SC_ParseVoxelDefinitions: Parsing VOXELDEF lumps.\r\nR_InitWallsCache8\r\n"
            "R_InitWallsCache32\r\nR_InitFlatsCache8\r\nR_InitFlatsCache32\r\nR_InitDepthBuffer\r\n"
            "R_InitZBuffer\r\nR_InitDynamicLights\r\n");
  EXPECT_EQ(R_FindTextureNumForName("WALL"), 0);
  // A view size is requested for the first frame; the plane lights are
  // rows of the colormaps.
  EXPECT_TRUE(viewsizepending);
  // The request repeats the current screenblocks setting; the resize itself is still pending at
  // this point.
  EXPECT_EQ(requestedblocks, screenblocks);
  EXPECT_EQ(planelighttable[0][0], ActiveColormaps);
  // A colormap row is 256 bytes, so entry 127 points at row 31, 7936 bytes into the tables.
  EXPECT_EQ(planelighttable[0][127], ActiveColormaps + 31 * 256);
  EXPECT_TRUE(C_CmdExists("widescreen"));
  EXPECT_TRUE(C_CmdExists("forcedaspect"));
  for (const char* name : {"zaxisshift", "fake3d", "usefake3d", "use32bitfuzzeffect", "diher8bittransparency",
                           "screenwidth", "screenheight", "clearcache", "cleartexturecache", "resetcache",
                           "resettexturecache"})
    EXPECT_TRUE(C_CmdExists(name)) << name;
  // Other modules reach the renderer through these pointers, so the test compares addresses: a
  // hook wired to the wrong function fails here even if it is set.
  EXPECT_EQ(R_RenderHooks.ExecuteViewSizeChange, &R_ExecuteViewSizeChange);
  EXPECT_EQ(R_RenderHooks.RestoreBorderRows, &R_RestoreBorderRows);
  EXPECT_EQ(P_LevelSetupHooks.ResetLevelRenderData, &R_ResetLevelRenderData);
  EXPECT_EQ(P_LevelSetupHooks.PrecacheLevel, &R_PrecacheLevel);
  EXPECT_EQ(P_LevelSetupHooks.Clear32Cache, &R_Clear32Cache);
  EXPECT_EQ(P_LevelSetupHooks.InitSpriteSystem, &R_InitSpriteSystem);
  EXPECT_EQ(P_LevelSetupHooks.DetectLargeMap, &R_DetectLargeMapStep);
  EXPECT_EQ(P_LevelSetupHooks.PrecalcSegLengths, &R_PrecalcSegLengths);
  EXPECT_NE(R_RenderHooks.DrainWallBatches32, nullptr);
  // Menus darken 8-bit frames through light table 16.
  EXPECT_EQ(V_RendererColourLinks.colormaps, Colormaps);
  // A new palette makes the 32-bit caches stale: the next frame rebuilds
  // its colour tables and empties them.
  palettechanged = false;
  // 768 bytes are 256 entries of three channels, all the same grey; the test looks at the change
  // signal, not at the colours.
  const std::vector<uint8_t> grey(768, 0x40);
  V_SetPalette32(grey.data());
  EXPECT_TRUE(palettechanged);
  viewrecentre = false;
  // An assertion that stops the test, as the next step calls through this pointer.
  ASSERT_NE(R_RequestViewRecentre, nullptr);
  R_RequestViewRecentre();
  EXPECT_TRUE(viewrecentre);
  // Drops the start-up text, so that the comparison after R_ShutDown sees the shut-down steps
  // alone.
  print.Clear();
  R_ShutDown();
  EXPECT_EQ(print.Text(),
            "\r\nR_ShutDownLightBoost\r\nR_ShutDownLightTexture\r\nR_ShutDownFake3D\r\nR_ShutDown32Cache"
            "\r\nR_ShutDownInterpolation\r\nR_FreeTransparency8Tables\r\nR_ShutDownPrecalc"
            "\r\nR_ShutDownWallsCache8\r\nR_ShutDownWallsCache32\r\nR_ShutDownFlatsCache8"
            "\r\nR_ShutDownFlatsCache32\r\nR_ShutDownCustomColormaps\r\nR_ShutDownSprites\r\nR_FreeMemory"
            "\r\nR_VoxelsDone\r\nR_ShutDownDepthBuffer\r\nR_ShutDownZBuffer\r\nR_DynamicLightsDone\r\n");
  EXPECT_EQ(R_RenderHooks.ExecuteViewSizeChange, nullptr);
  // The name that resolved to 0 after start-up is now unknown, which shows that the texture
  // catalogue went away with the renderer.
  EXPECT_EQ(R_FindTextureNumForName("WALL"), -1);
  EXPECT_EQ(P_LevelSetupHooks.ResetLevelRenderData, nullptr);
  EXPECT_EQ(P_LevelSetupHooks.PrecacheLevel, nullptr);
  EXPECT_EQ(P_LevelSetupHooks.Clear32Cache, nullptr);
  EXPECT_EQ(P_LevelSetupHooks.InitSpriteSystem, nullptr);
  EXPECT_EQ(P_LevelSetupHooks.DetectLargeMap, nullptr);
  EXPECT_EQ(P_LevelSetupHooks.PrecalcSegLengths, nullptr);
  EXPECT_EQ(R_RequestViewRecentre, nullptr);
  EXPECT_EQ(R_RenderHooks.DrainWallBatches32, nullptr);
  EXPECT_EQ(V_RendererColourLinks.colormaps, nullptr);
  // The same palette call as before, now without a renderer: the flag has to stay down, which
  // proves the link to the palette code was cut.
  palettechanged = false;
  V_SetPalette32(grey.data());
  EXPECT_FALSE(palettechanged);
}

}  // namespace
