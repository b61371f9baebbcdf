// The renderer's start-up and shut-down steps and what they install.
#include <gtest/gtest.h>

#include "Base/c_cmds.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/r_startup.h"
#include "world/p_setup.h"
#include "world/r_texturenames.h"

namespace {

class RendererStartUp : public TRenderDataTest {
 protected:
  void TearDown() override {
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
  TCapturePrint print;
  R_Init();
  EXPECT_EQ(print.Text(), "R_InitAspect\r\nR_InitData\r\nR_InitTables\r\nR_SetViewSize\r\nR_InitLightTables\r\n");
  EXPECT_EQ(R_FindTextureNumForName("WALL"), 0);
  // A view size is requested for the first frame; the plane lights are
  // rows of the colormaps.
  EXPECT_TRUE(viewsizepending);
  EXPECT_EQ(requestedblocks, screenblocks);
  EXPECT_EQ(planelighttable[0][0], ActiveColormaps);
  EXPECT_EQ(planelighttable[0][127], ActiveColormaps + 31 * 256);
  EXPECT_TRUE(C_CmdExists("widescreen"));
  EXPECT_TRUE(C_CmdExists("forcedaspect"));
  EXPECT_EQ(P_LevelSetupHooks.ResetLevelRenderData, &R_ResetLevelRenderData);
  EXPECT_EQ(P_LevelSetupHooks.PrecacheLevel, &R_PrecacheLevel);
  print.Clear();
  R_ShutDown();
  EXPECT_EQ(print.Text(), "\r\nR_FreeMemory\r\n");
  EXPECT_EQ(R_FindTextureNumForName("WALL"), -1);
  EXPECT_EQ(P_LevelSetupHooks.ResetLevelRenderData, nullptr);
  EXPECT_EQ(P_LevelSetupHooks.PrecacheLevel, nullptr);
}

}  // namespace
