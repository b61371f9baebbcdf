/*
 * Brings the software renderer up and down from two tables of named steps, and links it to the
 * code that calls it through function pointers. R_Init runs the start-up table, adds the
 * renderer's commands and then fills the pointers; R_ShutDown clears the pointers before it runs
 * the shut-down table. The pointers filled here are thus set only while the steps behind them have
 * been run.
 */
#include "render_soft/r_startup.h"

#include <array>

#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_mmx.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_steps.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/r_widescreen.h"
#include "render_soft/r_border.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_dynlights.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/r_rendercmds.h"
#include "render_soft/r_seggeometry.h"
#include "render_soft/r_segloops.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_skymap.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_things.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_viewsize.h"
#include "render_soft/r_voxels.h"
#include "render_soft/r_voxelsprites.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_zbuffer.h"
#include "resources/v_palette.h"
#include "resources/v_surface.h"
#include "world/p_setup.h"
#include "world/r_viewrecentre.h"

namespace {

// An entry with a null function keeps its name and place in the table but has no work to do. The
// count is part of the type: a 25th entry does not compile until it is raised, while a missing one
// leaves an empty entry at the end.
constexpr std::array<TRendererStep, 24> startupsteps = {{
    {"R_Init32Cache", R_Init32Cache},
    {"R_InitFake3D", R_InitFake3D},
    {"R_InitAspect", R_InitAspect},
    {"R_InitData", R_InitData},
    {"R_InitCustomColormaps", R_InitCustomColormaps},
    {"R_InitRippleEffects", R_InitRippleEffects},
    {"R_InitInterpolations", R_InitInterpolations},
    {"R_InitPointToAngle", nullptr},
    // The cosine tables are fixed views into the sine tables already.
    {"R_InitTables", nullptr},
    {"R_SetViewSize", R_SetViewSize},
    {"R_InitPlanes", nullptr},
    {"R_InitLightTables", R_InitLightTables},
    {"R_InitSkyMap", R_InitSkyMap},
    {"R_InitTranslationsTables", R_InitTranslationsTables},
    {"R_InitTransparency8Tables", R_InitTransparency8Tables},
    {"R_InitPrecalc", R_InitPrecalc},
    {"R_InitVoxels", R_InitVoxels},
    {"R_InitWallsCache8", R_InitWallsCache8},
    {"R_InitWallsCache32", R_InitWallsCache32},
    {"R_InitFlatsCache8", R_InitFlatsCache8},
    {"R_InitFlatsCache32", R_InitFlatsCache32},
    {"R_InitDepthBuffer", R_InitDepthBuffer},
    {"R_InitZBuffer", R_InitZBuffer},
    {"R_InitDynamicLights", R_InitDynamicLights},
}};

// This is not the start-up table reversed: R_InitFake3D is second there and R_ShutDownFake3D third
// here. A new start-up step that takes memory needs its own entry, as nothing pairs the two
// tables.
constexpr std::array<TRendererStep, 18> shutdownsteps = {{
    {"R_ShutDownLightBoost", R_ShutDownLightBoost},
    {"R_ShutDownLightTexture", R_ShutDownLightTexture},
    {"R_ShutDownFake3D", R_ShutDownFake3D},
    {"R_ShutDown32Cache", R_ShutDown32Cache},
    {"R_ShutDownInterpolation", R_ShutDownInterpolation},
    {"R_FreeTransparency8Tables", R_FreeTransparency8Tables},
    {"R_ShutDownPrecalc", R_ShutDownPrecalc},
    {"R_ShutDownWallsCache8", R_ShutDownWallsCache8},
    {"R_ShutDownWallsCache32", R_ShutDownWallsCache32},
    {"R_ShutDownFlatsCache8", R_ShutDownFlatsCache8},
    {"R_ShutDownFlatsCache32", R_ShutDownFlatsCache32},
    {"R_ShutDownCustomColormaps", R_ShutDownCustomColormaps},
    {"R_ShutDownSprites", R_ShutDownSprites},
    {"R_FreeMemory", R_FreeMemory},
    {"R_VoxelsDone", R_VoxelsDone},
    {"R_ShutDownDepthBuffer", R_ShutDownDepthBuffer},
    {"R_ShutDownZBuffer", R_ShutDownZBuffer},
    {"R_DynamicLightsDone", R_DynamicLightsDone},
}};

// Only raises a flag, so the caller does not wait for any recentring work.
void RequestViewRecentre() { viewrecentre = true; }

// One list serves both directions: true stores the renderer's functions and tables, false stores
// null in the same places. A hook added here is therefore also cleared at shut-down.
void InstallHooks(bool on) {
  P_LevelSetupHooks.ResetLevelRenderData = on ? R_ResetLevelRenderData : nullptr;
  P_LevelSetupHooks.PrecacheLevel = on ? R_PrecacheLevel : nullptr;
  P_LevelSetupHooks.Clear32Cache = on ? R_Clear32Cache : nullptr;
  P_LevelSetupHooks.InitSpriteSystem = on ? R_InitSpriteSystem : nullptr;
  P_LevelSetupHooks.DetectLargeMap = on ? R_DetectLargeMapStep : nullptr;
  P_LevelSetupHooks.PrecalcSegLengths = on ? R_PrecalcSegLengths : nullptr;
  // R_RenderHooks has a further member, DrawStoredSpans32, which is not handled here:
  // R_InitFlatsCache32 sets it and R_ShutDownFlatsCache32 clears it, both as table steps.
  R_RenderHooks.ExecuteViewSizeChange = on ? R_ExecuteViewSizeChange : nullptr;
  R_RenderHooks.BuildRowSlopes = on ? R_BuildRowSlopes : nullptr;
  R_RenderHooks.RestoreBorderRows = on ? R_RestoreBorderRows : nullptr;
  R_RenderHooks.Fake3DRequestTable = on ? R_Fake3DRequestTable : nullptr;
  R_RequestViewRecentre = on ? RequestViewRecentre : nullptr;
  // Menus and questions darken 8-bit frames through the default light tables.
  V_RendererColourLinks.colormaps = on ? Colormaps : nullptr;
  V_RendererColourLinks.transparency8 = on ? R_GetTransparency8Table : nullptr;
  V_RendererColourLinks.halvebytes = on ? R_MMXHalveBytes : nullptr;
  // A new palette makes the cached 32-bit texels stale.
  V_PaletteLinks.palettechanged = on ? &palettechanged : nullptr;
}

}  // namespace

void R_Init() {
  // The sprite catalogue's first step renders the voxel files' sprites.
  VX_InstallVoxelSpriteGenerator();
  R_RunStartUpSteps(startupsteps);
  R_AddRendererCommands();
  // Comes after the steps, so a caller cannot reach the renderer through a hook before its tables
  // and caches are set up. The value of Colormaps is also read at this point.
  InstallHooks(true);
}

// The hooks go first, so none of them leads into caches and tables that the steps are about to
// free.
void R_ShutDown() {
  InstallHooks(false);
  R_RunShutDownSteps(shutdownsteps);
}

// Expected once per tic, since each call counts the interpolation skip down.
void R_Ticker() { R_CountDownInterpolationSkip(); }
