#include "render_soft/r_startup.h"

#include "Base/c_print.h"
#include "render_soft/core/r_aspect.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_view.h"
#include "world/p_setup.h"

// Each step is named on the console as it starts (shut-down: after a line
// break).
void R_Init() {
  ConsolePrint("R_InitAspect\r\n");
  R_InitAspect();
  ConsolePrint("R_InitData\r\n");
  R_InitData();
  // The cosine tables are fixed views into the sine tables already.
  ConsolePrint("R_InitTables\r\n");
  ConsolePrint("R_SetViewSize\r\n");
  R_SetViewSize();
  ConsolePrint("R_InitLightTables\r\n");
  R_InitLightTables();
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
