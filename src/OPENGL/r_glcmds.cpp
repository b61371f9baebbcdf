/*
 * Handles the console commands that show or change the detail level, fullscreen and two texture
 * settings. The detail and fullscreen handlers compare the parsed value with the setting in force
 * and act only on a difference, then print the setting as it stands. Fullscreen changes and
 * texture cache clearing go through R_GLDisplaySettingCalls, while detail changes call
 * R_SetViewSize directly.
 */
#include "OPENGL/r_glcmds.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/i_glvideo.h"
#include "render_soft/core/r_boolsetting.h"
#include "render_soft/core/r_view.h"

namespace {

// Serves both as the table's first value and as what R_ResetGLDisplaySettingCalls puts back, so
// the two cannot drift apart.
constexpr TGLDisplaySettingCalls DEFAULTCALLS = {GL_ChangeFullScreen, R_ClearTextureCache};

const char* TrueFalse(bool value) { return value ? "TRUE" : "FALSE"; }

// detaillevel from a boolean: `on` is the level that true stands for.
void SetDetailFromBool(const std::string& value, int32_t on) {
  if (value.empty()) return;
  const bool wanted = C_ParseBool(value, detaillevel == on);
  if (wanted == (detaillevel == on)) return;
  // The two levels are 0 and 1, so false selects the other one: normalres false (on = 1) gives 0,
  // mediumres false (on = 0) gives 1.
  detaillevel = wanted ? on : 1 - on;
  R_SetViewSize();
}

}  // namespace

TGLDisplaySettingCalls R_GLDisplaySettingCalls = DEFAULTCALLS;

void R_CmdGLMediumRes(const std::string& value, const std::string&) {
  SetDetailFromBool(value, 0);
  ConsolePrintf("Current setting: mediumres = %s.\r\n", TrueFalse(detaillevel == 0));
}

void R_CmdGLNormalRes(const std::string& value, const std::string&) {
  SetDetailFromBool(value, 1);
  ConsolePrintf("Current setting: normalres = %s.\r\n", TrueFalse(detaillevel == 1));
}

void R_CmdGLDetailLevel(const std::string& value, const std::string&) {
  if (!value.empty()) {
    // Upper-casing first lets "medium" match as level 0 and "Normal" as level 1; other text goes
    // on to TextToIntDef.
    const std::string word = UpperCaseAscii(value);
    const int32_t level = word == "MEDIUM" ? 0 : word == "NORMAL" ? 1 : TextToIntDef(word, detaillevel);
    if (level != detaillevel) {
      detaillevel = level;
      R_SetViewSize();
    }
  }
  ConsolePrintf("Current setting: detailLevel = %s.\r\n", detaillevel == 0 ? "MEDIUM" : "NORMAL");
}

void R_CmdGLFullScreen(const std::string& value, const std::string&) {
  if (!value.empty()) {
    const bool wanted = C_ParseBool(value, gl_fullscreen);
    // The handler leaves gl_fullscreen to the called function; the print below shows whatever
    // value it holds after the call.
    if (wanted != gl_fullscreen) R_GLDisplaySettingCalls.ChangeFullScreen(wanted);
  }
  ConsolePrint(gl_fullscreen ? "Current setting: fullscreen = true.\r\n" : "Current setting: fullscreen = false.\r\n");
}

// Nothing else in this build reads the setting.
void R_CmdGL32BitPaletteEffects(const std::string& value, const std::string&) {
  R_SetBooleanSetting(r_32bittexturepaletteeffects, "32bittexturepaletteeffects", value);
}

void R_CmdGLUseExternalTextures(const std::string& value, const std::string&) {
  // The cache is cleared only when R_SetBooleanSetting returns true, so merely asking for the
  // setting need not cost a reload of the textures.
  if (R_SetBooleanSetting(useexternaltextures, "useexternaltextures", value)) R_GLDisplaySettingCalls.ClearTextureCache();
}

void R_AddGLDisplayCommands() {
  C_AddCmd("mediumres, mediumresolution", R_CmdGLMediumRes);
  C_AddCmd("normalres, normalresolution", R_CmdGLNormalRes);
  C_AddCmd("detaillevel, displayresolution", R_CmdGLDetailLevel);
  C_AddCmd("fullscreen", R_CmdGLFullScreen);
  C_AddCmd("32bittexturepaletteeffects, use32bittexturepaletteeffects", R_CmdGL32BitPaletteEffects);
  C_AddCmd("useexternaltextures", R_CmdGLUseExternalTextures);
}

void R_ResetGLDisplaySettingCalls() { R_GLDisplaySettingCalls = DEFAULTCALLS; }
