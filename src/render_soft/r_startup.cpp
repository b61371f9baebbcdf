#include "render_soft/r_startup.h"

#include "Base/c_print.h"
#include "render_soft/core/r_data.h"
#include "world/p_setup.h"

// Each step is named on the console as it starts (shut-down: after a line
// break).
void R_Init() {
  ConsolePrint("R_InitData\r\n");
  R_InitData();
  P_LevelSetupHooks.ResetLevelRenderData = R_ResetLevelRenderData;
  P_LevelSetupHooks.PrecacheLevel = R_PrecacheLevel;
}

void R_ShutDown() {
  P_LevelSetupHooks.ResetLevelRenderData = nullptr;
  P_LevelSetupHooks.PrecacheLevel = nullptr;
  ConsolePrint("\r\nR_FreeMemory");
  R_FreeMemory();
  ConsolePrint("\r\n");
}

void R_Ticker() {}
