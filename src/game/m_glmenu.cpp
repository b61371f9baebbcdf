/*
 * Adapts the shared menu pages to the OpenGL renderer's settings. M_FillGLMenuPages edits pages
 * that must already be filled, since it replaces items by place and removes them by name, and it
 * fills four pages with their own items and draw routines. The open routines switch pages and the
 * cycle routines change a setting. The draw routines read the settings afresh, so a change shows
 * at the next draw without further notice.
 */
#include "game/m_glmenu.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/r_glcmds.h"
#include "game/m_optiontable.h"
#include "game/m_pages.h"

namespace {

// Indexed by the clamped level, so the four names go with the range 0..3 in ClampedOptimization.
constexpr const char* OptimizationNames[4] = {"FAST", "GOOD", "BETTER", "BEST"};
constexpr int32_t FILTERMODES = 6;
// The software renderer's items of the Advanced page.
constexpr std::string_view SoftwareOnlyItems[] = {"!Lightmap...",
                                                  "!Asynchronous DirectX blit",
                                                  "!Diher 8 bit transparency",
                                                  "!True 3d emulation",
                                                  "!Optimized column rendering",
                                                  "!Optimized things rendering",
                                                  "!Precise R_ScaleFromGlobalAngle",
                                                  "!Precise but slow slope drawing"};

// Corrects the setting itself, not just the result: 7 becomes 3 and -1 becomes 0. Drawing the
// voxel page is enough to do that.
int32_t ClampedOptimization() {
  vx_maxoptimizerpasscount = std::clamp(vx_maxoptimizerpasscount, 0, 3);
  return vx_maxoptimizerpasscount;
}

void Link(menupageid_t page, menupageid_t prev, menupageid_t left) {
  M_Page(page)->prevmenu = M_Page(prev);
  M_Page(page)->leftmenu = M_Page(left);
}

}  // namespace

void M_OpenOpenGLMenu(int32_t choice) { M_OpenPage<MP_OPENGL>(choice); }
void M_OpenModelsMenu(int32_t choice) { M_OpenPage<MP_MODELS>(choice); }
void M_OpenVoxelsMenu(int32_t choice) { M_OpenPage<MP_VOXELS>(choice); }
void M_OpenTextureFilterMenu(int32_t choice) { M_OpenPage<MP_TEXTUREFILTER>(choice); }

void M_OpenVideoModeMenu(int32_t) { M_OpenVideoModePage(gl_screenwidth, gl_screenheight); }

// The build's switch: a toggle of the window, applied between frames.
void M_ToggleFullScreen(int32_t) { M_Calls.ChangeFullScreen(!gl_fullscreen); }

// The level is clamped before it is stepped, so a stored 9 counts as 3 and goes to 0.
void M_CycleVoxelOptimization(int32_t) {
  const int32_t level = ClampedOptimization();
  vx_maxoptimizerpasscount = level == 3 ? 0 : level + 1;
}

// The remainder takes mode 5 back to 0. The cache is emptied after the filter is set, so that
// textures made from then on get the new one.
void M_CycleTextureFilter(int32_t) {
  glx_SetTextureFilter((glx_GetTextureFilterMode() + 1) % FILTERMODES);
  R_GLDisplaySettingCalls.ClearTextureCache();
}

void M_DrawOpenGLMenu() { M_DrawTitles("Display Options", "OpenGL"); }
void M_DrawModelsMenu() { M_DrawTitles("Display Options", "Models"); }

void M_DrawVoxelsMenu() {
  M_DrawTitles("Display Options", "Voxels");
  // Row 1 is this item's place in the list M_FillGLMenuPages gives the page; moving the item means
  // changing the row.
  M_DrawValueRow(1, "Voxel mesh optimization: ", OptimizationNames[ClampedOptimization()]);
}

void M_DrawTextureFilterMenu() {
  M_DrawTitles("Display Options", "Texture Filtering");
  M_DrawValueRow(0, "Filter: ", gl_tex_filter);
}

void M_DrawVideoModeMenu() { M_DrawVideoModeRows(gl_fullscreen ? "YES" : "NO", gl_screenwidth, gl_screenheight); }

void M_FillGLMenuPages() {
  // OpenGL takes the detail page's place, in the Display page and in the
  // ring of the display pages.
  M_Page(MP_DISPLAY)->items[0] = {1, "OpenGL", "", M_OpenOpenGLMenu, nullptr, 'o'};
  // The ring is joined from both sides: left from the automap page and right from the true colour
  // page both lead to the OpenGL page.
  M_Page(MP_AUTOMAP)->leftmenu = M_Page(MP_OPENGL);
  M_Page(MP_TRUECOLOUR)->rightmenu = M_Page(MP_OPENGL);
  Link(MP_VIDEOMODE, MP_OPENGL, MP_OPENGL);
  M_FillPage(MP_OPENGL,
             {Go("!Set video mode...", 's', M_OpenVideoModeMenu), Go("!Models...", 'm', M_OpenModelsMenu),
              Go("!Voxels...", 'm', M_OpenVoxelsMenu), Go("!Texture filtering...", 'f', M_OpenTextureFilterMenu),
              OnOff("!Use fog", 'u', "use_fog", use_fog),
              OnOff("!Use stencil buffer for sky", 's', "gl_stencilsky", gl_stencilsky),
              OnOff("!Render wireframe", 'w', "gl_renderwireframe", gl_renderwireframe),
              OnOff("!Use lightmaps", 'l', "gl_uselightmaps", gl_uselightmaps),
              OnOff("!Draw shadows", 's', "gl_drawshadows", gl_drawshadows),
              OnOff("!Draw all linedefs", 'l', "gl_add_all_lines", gl_add_all_lines),
              OnOff("!Use GL_NODES if available", 'u', "useglnodesifavailable", useglnodesifavailable),
              OnOff("!Automatically load GWA files", 'g', "autoloadgwafiles", autoloadgwafiles),
              OnOff("!Limit framerate to screen sync", 'y', "gl_screensync", gl_screensync)},
             M_DrawOpenGLMenu);
  M_FillPage(MP_MODELS,
             {OnOff("!Draw models instead of sprites", 'd', "gl_drawmodels", gl_drawmodels),
              OnOff("!Smooth md2 model movement", 's', "gl_smoothmodelmovement", gl_smoothmodelmovement),
              OnOff("!Precache model textures", 'p', "gl_precachemodeltextures", gl_precachemodeltextures)},
             M_DrawModelsMenu);
  // The optimization item runs a routine instead of an on/off switch because it has four levels;
  // M_DrawVoxelsMenu writes its value.
  M_FillPage(MP_VOXELS,
             {OnOff("!Draw voxels instead of sprites", 'd', "gl_drawvoxels", gl_drawvoxels),
              Go("!Voxel mesh optimization", 'v', M_CycleVoxelOptimization)},
             M_DrawVoxelsMenu);
  M_FillPage(MP_TEXTUREFILTER,
             {Go("!Filter", 't', M_CycleTextureFilter),
              OnOff("!Anisotropic texture filtering", 'a', "gl_texture_filter_anisotropic",
                    gl_texture_filter_anisotropic),
              OnOff("!Linear HUD filtering", 'l', "gl_linear_hud", gl_linear_hud)},
             M_DrawTextureFilterMenu);
  // The video mode page's fullscreen item is the window's on/off switch.
  M_Page(MP_VIDEOMODE)->items[0].routine = M_ToggleFullScreen;
  M_Page(MP_VIDEOMODE)->drawroutine = M_DrawVideoModeMenu;
  // Names are compared whole, mark and spelling included, so an item renamed on the Advanced page
  // must be renamed in SoftwareOnlyItems too, or it stays. Items after a removed one move up.
  std::erase_if(M_Page(MP_ADVANCED)->items, [](const menuitem_t& item) {
    return std::find(std::begin(SoftwareOnlyItems), std::end(SoftwareOnlyItems), item.name) !=
           std::end(SoftwareOnlyItems);
  });
}
