/*
 * Changes a renderer flag from console text, with its current value as the fallback; empty text
 * just prints it.
 */
#include "render_soft/core/r_boolsetting.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"

bool R_SetBooleanSetting(bool& setting, const char* name, const std::string& text) {
  const bool old = setting;
  if (!text.empty()) setting = C_ParseBool(text, setting);
  ConsolePrintf("Current setting: %s = %s.\r\n", name, setting ? "TRUE" : "FALSE");
  return setting != old;
}
