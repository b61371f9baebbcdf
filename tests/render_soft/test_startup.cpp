// The renderer's start-up and shut-down steps and what they install.
#include <gtest/gtest.h>

#include "render_soft/core/render_data_fixture.h"
#include "render_soft/r_startup.h"
#include "world/p_setup.h"
#include "world/r_texturenames.h"

namespace {

class RendererStartUp : public TRenderDataTest {};

TEST_F(RendererStartUp, StartUpInstallsTheCataloguesAndHooksShutDownTakesThemBack) {
  Add("PALETTE", GreyPalette());
  AddRenderDataLumps(wad);
  Install();
  TCapturePrint print;
  R_Init();
  EXPECT_EQ(print.Text(), "R_InitData\r\n");
  EXPECT_EQ(R_FindTextureNumForName("WALL"), 0);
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
