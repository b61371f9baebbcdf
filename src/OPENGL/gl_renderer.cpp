/*
 * Takes the renderer from start-up to shut-down, registers its console commands and turns one
 * player's view into a frame. A frame runs from R_RenderPlayerView through R_RenderViewGL, which
 * sets up the view state, lets the BSP walk collect what is visible between scene start and scene
 * draw, and then ends the scene. The view size is worked out apart from that: the zaxisshift
 * command only raises viewsizepending, and R_ExecuteSetViewSize clears it and refills the window,
 * centre and projection values that the scene code reads.
 */
#include "OPENGL/gl_renderer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_bsp.h"
#include "OPENGL/gl_clipper.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_planes.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_thingprojection.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/r_glcmds.h"
#include "OPENGL/r_glview.h"
#include "render_soft/core/r_boolsetting.h"
#include "render_soft/core/r_colormaptint.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_skymap.h"
#include "render_soft/core/r_steps.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/r_widescreen.h"
#include "world/p_level.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/r_geometry.h"

int32_t viewlookbucket = 0;
double viewwidescreenfactor = 1.0;

namespace {

// The custom colormaps carry their tints from the start.
void InitCustomColormaps() {
  R_InitCustomColormaps();
  R_InitColormapTints();
}

// A row with a null function carries a name but no work of its own.
constexpr std::array<TRendererStep, 13> startupsteps = {{
    {"R_InitAspect", R_InitAspect},
    {"R_InitData", R_InitData},
    {"R_InitCustomColormaps", InitCustomColormaps},
    {"R_InitRippleEffects", R_InitRippleEffects},
    {"R_InitInterpolations", R_InitInterpolations},
    {"R_InitPointToAngle", nullptr},
    // The cosine tables are fixed views into the sine tables already.
    {"R_InitTables", nullptr},
    {"R_SetViewSize", R_SetViewSize},
    {"R_InitPlanes", R_InitPlanes},
    {"R_InitLightTables", R_InitLightTables},
    {"R_InitSkyMap", R_InitSkyMap},
    {"R_InitTranslationsTables", R_InitTranslationsTables},
    {"R_InitPrecalc", R_InitPrecalc},
}};

constexpr std::array<TRendererStep, 7> shutdownsteps = {{
    {"R_ShutDownLightBoost", R_ShutDownLightBoost},
    {"R_ShutDownInterpolation", R_ShutDownInterpolation},
    {"R_ShutDownPrecalc", R_ShutDownPrecalc},
    {"R_ShutDownCustomColormaps", R_ShutDownCustomColormaps},
    {"R_ShutDownSprites", R_ShutDownSpritesGL},
    {"R_FreeMemory", R_FreeMemory},
    {"R_ShutDownOpenGL", R_ShutDownOpenGL},
}};

void CmdZAxisShift(const std::string& value, const std::string&) {
  // The sizes are not recomputed here; the flag only asks for R_ExecuteSetViewSize, which clears
  // it.
  if (R_SetBooleanSetting(zaxisshift, "zaxisshift", value)) viewsizepending = true;
}

// Nothing else of the OpenGL build reads these two.
void CmdUse32BitFuzzEffect(const std::string& value, const std::string&) {
  R_SetBooleanSetting(use32bitfuzzeffect, "use32bitfuzzeffect", value);
}

void CmdDither8BitTransparency(const std::string& value, const std::string&) {
  R_SetBooleanSetting(diher8bittransparency, "diher8bittransparency", value);
}

void CmdScreenWidth(const std::string&, const std::string&) { ConsolePrintf("ScreenWidth = %d.\r\n", gl_screenwidth); }
void CmdScreenHeight(const std::string&, const std::string&) {
  ConsolePrintf("ScreenHeight = %d.\r\n", gl_screenheight);
}

void CmdClearCache(const std::string&, const std::string&) {
  // Drops the OpenGL textures as well as the cached zone blocks, where the reset command frees
  // only the zone blocks.
  R_ClearTextureCache();
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  ConsolePrint("Texture cache clear\r\n");
}

// The OpenGL textures stay.
void CmdResetCache(const std::string&, const std::string&) {
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  ConsolePrint("Texture cache reset\r\n");
}

}  // namespace

void R_AddRendererCommandsGL() {
  C_AddCmd("zaxisshift", CmdZAxisShift);
  R_AddGLDisplayCommands();
  C_AddCmd("use32bitfuzzeffect", CmdUse32BitFuzzEffect);
  C_AddCmd("diher8bittransparency", CmdDither8BitTransparency);
  C_AddCmd("lightboostfactor", R_CmdLightBoostFactor);
  C_AddCmd("screenwidth", CmdScreenWidth);
  C_AddCmd("screenheight", CmdScreenHeight);
  C_AddCmd("clearcache, cleartexturecache", CmdClearCache);
  C_AddCmd("resetcache, resettexturecache", CmdResetCache);
}

void GL_InitRenderer() {
  R_RunStartUpSteps(startupsteps);
  R_AddRendererCommandsGL();
  P_LevelSetupHooks.PrecacheLevel = R_PrecacheLevelLumps;
  GL_InstallLevelSetup(true);
  R_InstallSpriteSystemGL(true);
}

// The level set-up and sprite hooks come out before the steps run, so nothing can call through
// them into data the steps have already freed.
void GL_ShutDownRenderer() {
  P_LevelSetupHooks.PrecacheLevel = nullptr;
  GL_InstallLevelSetup(false);
  R_InstallSpriteSystemGL(false);
  R_RunShutDownSteps(shutdownsteps);
}

void R_SetupFrame(player_t* player) {
  R_SetViewPoint(player);
  R_ClampViewZ();
  // The division truncates toward zero before the sign is dropped: a look of -40 gives -2 and so
  // bucket 2, while -15 to 15 all give 0.
  viewlookbucket = zaxisshift && viewangleoffset == 0 ? std::abs(player->look / 16) : 0;
  R_SetViewTrigonometry();
  // Without subsectors there is nothing to search, and the colormap is then chosen for no sector.
  // The lookup uses viewx and viewy, so it has to follow the view point set-up.
  const subsector_t* sub = NumSubsectors > 0 ? R_PointInSubSector(viewx, viewy) : nullptr;
  R_ChooseCustomColormap(sub ? sub->Sector : nullptr);
  R_SetFixedColormap(player);
  visitcount++;
}

void R_ExecuteSetViewSize() {
  viewsizepending = false;
  const int32_t w = gl_screenwidth, h = gl_screenheight, blocks = screenblocks;
  if (blocks > 10) {
    viewwidth = w;
    viewheight = h;
  } else if (blocks == 10) {
    viewwidth = w;
    // Leaves the lower 41 of 200 rows outside the view: a window 1080 high gives 858.6, cut to
    // 858.
    viewheight = static_cast<int32_t>(std::trunc(h * 159 / 200.0));
  } else {
    // Both sizes are rounded down to a multiple of 8. At 1920 x 1080 with 9 blocks the width is
    // 1728; the height is 85 rows per block, 765 in all, rounded to 760.
    viewwidth = (w * blocks / 10) & ~7;
    viewheight = (static_cast<int32_t>(std::trunc(h * 159 / 2000.0)) * blocks) & ~7;
  }
  centery = viewheight / 2;
  centerx = viewwidth / 2;
  centerxfrac = centerx << FRACBITS;
  centeryfrac = centery << FRACBITS;
  viewwidescreenfactor = R_WidescreenFactor();
  projectionfactor = viewwidescreenfactor;
  projection = static_cast<fixed_t>(std::nearbyint(centerx / viewwidescreenfactor * 65536));
  // The shift binds weaker than the divisions, so the value is cut to a whole number first and
  // then made 16.16: 1080 x 960 x 320 / 200 / 1920 gives 864, then 864 << 16. The 64-bit product
  // cannot overflow at large window sizes, and a zero width divides by 1.
  projectiony = static_cast<fixed_t>(int64_t{h} * centerx * 320 / 200 / std::max(w, 1) << FRACBITS);
  R_InitViewWindow(viewwidth, viewheight);
  R_BuildViewAngleTables();
  R_ApplyCustomColormapLights();
}

void R_RenderViewGL(player_t* player) {
  R_SetupFrame(player);
  R_ClearPlanesGL();
  R_ClearVisSpritesGL();
  // Must come before the BSP walk: it sets the wall, flat, sprite and draw-item counts to zero, so
  // entries added earlier would be lost.
  glx_StartDrawScene();
  R_HookNetUpdate();
  glx_ClipperAddViewRange();
  // The root of the tree is the last node.
  R_RenderBSPNode(NumNodes - 1);
  R_AddNearbyThings();
  R_HookNetUpdate();
  glx_DrawScene();
  R_HookNetUpdate();
  glx_EndDrawScene();
  R_HookNetUpdate();
}

void R_RenderPlayerView(player_t* player) {
  renderframe++;
  R_RenderViewGL(player);
  // Called after the scene has ended, so the thumbnail can include the border and the flash.
  if (R_RenderHooks.TakeScreenThumbnail) R_RenderHooks.TakeScreenThumbnail();
}
