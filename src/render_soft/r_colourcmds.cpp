/*
 * Turns console words into changes of detaillevel, soft_fullscreen and the two texture switches,
 * and prints the setting in force. For the detail and full-screen commands an empty value only
 * asks. A changed level goes on to R_SetViewSize and a changed mode to I_ChangeFullScreen, while a
 * switch that reports a change drops 32-bit cache contents.
 */
#include "render_soft/r_colourcmds.h"

#include <cstdlib>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_strings.h"
#include "render_soft/core/r_boolsetting.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_view.h"

namespace {

const char* TrueFalse(bool value) { return value ? "TRUE" : "FALSE"; }

// detaillevel from a boolean: `on` is the level that true stands for.
void SetDetailFromBool(const std::string& value, int32_t on) {
  const bool wanted = C_ParseBool(value, detaillevel == on);
  // The levels are 0 and 1, so 1 - on is the other one: a false mediumres (on = 0) gives level 1.
  const int32_t level = wanted ? on : 1 - on;
  // Repeating the current setting must not set the view up again.
  if (level == detaillevel) return;
  detaillevel = level;
  R_SetViewSize();
}

void PrintNormalRes() { ConsolePrintf("Current setting: normalres = %s.\r\n", TrueFalse(detaillevel == 1)); }

// Expects upper case. A word in neither list gives 2, so "OFF" and a typing error both leave full
// screen.
int32_t FullScreenMode(const std::string& word) {
  for (const char* w : {"EXCLUSIVE", "FULLSCREEN_EXCLUSIVE", "1"})
    if (word == w) return 1;
  for (const char* w : {"SHARED", "FULLSCREEN_SHARED", "0", "YES", "TRUE"})
    if (word == w) return 0;
  return 2;
}

}  // namespace

void R_CmdMediumRes(const std::string& value, const std::string&) {
  if (value.empty()) {
    ConsolePrintf("Current setting: mediumres = %s.\r\n", TrueFalse(detaillevel == 0));
    return;
  }
  SetDetailFromBool(value, 0);
  PrintNormalRes();
}

void R_CmdNormalRes(const std::string& value, const std::string&) {
  if (!value.empty()) SetDetailFromBool(value, 1);
  PrintNormalRes();
}

void R_CmdDetailLevel(const std::string& value, const std::string&) {
  if (!value.empty()) {
    const std::string word = UpperCaseAscii(value);
    // Starts from the current level, so a word that is neither name nor number changes nothing.
    int32_t level = detaillevel;
    if (word == "MEDIUM") level = 0;
    else if (word == "NORMAL") level = 1;
    else {
      char* end = nullptr;
      const long number = std::strtol(word.c_str(), &end, 10);
      // Taken only when strtol read something and stopped at the end: "1" gives 1, "1X" keeps the
      // level.
      if (end != word.c_str() && *end == '\0') level = static_cast<int32_t>(number);
    }
    if (level != detaillevel) {
      detaillevel = level;
      R_SetViewSize();
    }
  }
  ConsolePrintf("Current setting: detailLevel = %s.\r\n", detaillevel == 0 ? "MEDIUM" : "NORMAL");
}

void R_CmdFullScreen(const std::string& value, const std::string&) {
  if (!value.empty()) {
    const int32_t mode = FullScreenMode(UpperCaseAscii(value));
    if (mode != soft_fullscreen) I_ChangeFullScreen(mode);
  }
  if (soft_fullscreen == 2) ConsolePrint("Current setting: fullscreen = false.\r\n");
  else ConsolePrintf("Current setting: fullscreen = true(%s).\r\n", soft_fullscreen == 0 ? "shared" : "exclusive");
}

void R_CmdUse32BitTexturePaletteEffects(const std::string& value, const std::string&) {
  // The cache is reset only when the setter returns true, so a call without a change keeps its
  // textures.
  if (R_SetBooleanSetting(r_32bittexturepaletteeffects, "32bittexturepaletteeffects", value)) R_Reset32Cache();
}

void R_CmdUseExternalTextures(const std::string& value, const std::string&) {
  if (R_SetBooleanSetting(useexternaltextures, "useexternaltextures", value)) R_Clear32Cache();
}

void R_AddColourDepthCommands() {
  C_AddCmd("mediumres, mediumresolution", R_CmdMediumRes);
  C_AddCmd("normalres, normalresolution", R_CmdNormalRes);
  C_AddCmd("detaillevel, displayresolution", R_CmdDetailLevel);
  C_AddCmd("fullscreen", R_CmdFullScreen);
  C_AddCmd("32bittexturepaletteeffects, use32bittexturepaletteeffects", R_CmdUse32BitTexturePaletteEffects);
  C_AddCmd("useexternaltextures", R_CmdUseExternalTextures);
}
