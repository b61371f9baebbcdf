/*
 * Binds console command names to handlers that change a renderer setting, print the screen size or
 * empty the texture caches. A setting handler acts only when R_SetBooleanSetting returns true, and
 * then either marks the view size as pending or has the drawers chosen again.
 * R_AddRendererCommands registers them all and must run before the commands can be typed.
 */
#include "render_soft/r_rendercmds.h"

#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_boolsetting.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/r_colourcmds.h"
#include "render_soft/r_state.h"

namespace {

void CmdZAxisShift(const std::string& value, const std::string&) {
  if (R_SetBooleanSetting(zaxisshift, "zaxisshift", value)) viewsizepending = true;
}

void CmdUseFake3D(const std::string& value, const std::string&) {
  if (!R_SetBooleanSetting(usefake3d, "usefake3d", value)) return;
  // Rebuilt at once with the new setting, while the view size change is only marked as pending.
  R_BuildViewAngleTables();
  viewsizepending = true;
}

void CmdUse32BitFuzzEffect(const std::string& value, const std::string&) {
  // The drawer choice depends on this setting, so it is made again whenever the setting is
  // accepted.
  if (R_SetBooleanSetting(use32bitfuzzeffect, "use32bitfuzzeffect", value)) R_SetRenderingFunctions();
}

void CmdDither8BitTransparency(const std::string& value, const std::string&) {
  if (R_SetBooleanSetting(diher8bittransparency, "diher8bittransparency", value)) R_SetRenderingFunctions();
}

void CmdScreenWidth(const std::string&, const std::string&) { ConsolePrintf("ScreenWidth = %d.\r\n", ScreenWidth); }
void CmdScreenHeight(const std::string&, const std::string&) {
  ConsolePrintf("ScreenHeight = %d.\r\n", ScreenHeight);
}

void CmdClearCache(const std::string&, const std::string&) {
  R_Clear32Cache();
  // Lower and upper tag are the same, so only blocks tagged ZONE_CACHE are freed.
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  ConsolePrint("Texture cache clear\r\n");
}

// Differs from CmdClearCache in the call made on the 32-bit cache; the zone blocks go the same
// way.
void CmdResetCache(const std::string&, const std::string&) {
  R_Reset32Cache();
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  ConsolePrint("Texture cache reset\r\n");
}

}  // namespace

void R_AddRendererCommands() {
  C_AddCmd("zaxisshift", CmdZAxisShift);
  C_AddCmd("fake3d, usefake3d", CmdUseFake3D);
  C_AddCmd("use32bitfuzzeffect", CmdUse32BitFuzzEffect);
  C_AddCmd("diher8bittransparency", CmdDither8BitTransparency);
  C_AddCmd("screenwidth", CmdScreenWidth);
  C_AddCmd("screenheight", CmdScreenHeight);
  C_AddCmd("clearcache, cleartexturecache", CmdClearCache);
  C_AddCmd("resetcache, resettexturecache", CmdResetCache);
  C_AddCmd("lightboostfactor", R_CmdLightBoostFactor);
  R_AddColourDepthCommands();
}
