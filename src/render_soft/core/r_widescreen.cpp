/*
 * Works out how far the view is stretched for a wide monitor and handles the console commands that
 * change it. R_InitAspect measures the monitor once and registers the commands. These only store
 * the setting and raise viewsizepending, while R_WidescreenFactor reads the settings anew at each
 * call.
 */
#include "render_soft/core/r_widescreen.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/platform/i_videoout.h"
#include "render_soft/core/r_view.h"

double monitoraspectfactor = 1.0;

namespace {

constexpr double STANDARDASPECT = 4.0 / 3.0;
constexpr double MAXSTRETCH = 2.0;

// The shortest text that reads back as the same single.
std::string SingleToText(float x) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
  // to_chars writes no terminator, so the end pointer gives the length.
  return std::string(text, end.ptr);
}

// An empty value only reports the setting, and a resize is requested only when the value really
// changes.
void SetBoolean(const std::string& value, bool& setting, std::string_view message) {
  if (!value.empty()) {
    const bool newvalue = C_ParseBool(value, setting);
    if (newvalue != setting) {
      setting = newvalue;
      viewsizepending = true;
    }
  }
  ConsolePrintf(message, setting ? "TRUE" : "FALSE");
}

}  // namespace

void R_InitAspect() {
  // Walked in the order the output lists its modes: a mode wins only when it
  // is at least as wide and as tall as the best so far.
  int32_t bestwidth = 640, bestheight = 480;
  int32_t width = 0, height = 0, bits = 0;
  for (int32_t index = 0; I_VideoBackend().displaymode(index, width, height, bits); index++) {
    // 640 x 480 counts at any depth, larger modes only at 32 bits.
    const bool kept = (width == 640 && height == 480) || (width > 640 && height > 480 && bits == 32);
    if (kept && width >= bestwidth && height >= bestheight) {
      bestwidth = width;
      bestheight = height;
    }
  }
  // A best mode of 1920 x 1080 gives 1.778 / 1.333, a stretch of about 1.333.
  const double factor = static_cast<double>(bestwidth) / bestheight / STANDARDASPECT;
  monitoraspectfactor = std::clamp(factor, 1.0, MAXSTRETCH);

  C_AddCmd("widescreen,widescreensupport", R_CmdWidescreenSupport);
  C_AddCmd("excludewidescreenplayersprites", R_CmdExcludeWidescreenPlayerSprites);
  C_AddCmd("forcedaspect", R_CmdForcedAspect);
}

double R_WidescreenFactor() {
  if (!widescreensupport) return 1.0;
  // This call also rewrites the text of forcedaspect.
  const double ratio = R_ForcedAspectRatio();
  const double factor = ratio >= 1.0 ? ratio / STANDARDASPECT : monitoraspectfactor;
  return std::clamp(factor, 1.0, MAXSTRETCH);
}

// Accepts a plain number or two parts split by a slash or colon: "16:9" gives about 1.778, and a
// second part of zero or less gives 0.
double R_ForcedAspectRatio() {
  const size_t split = forcedaspect.find_first_of("/:");
  float ratio = 0.0f;
  if (split == std::string::npos) {
    ratio = TextToFloatDef(TrimText(forcedaspect), 0.0f);
  } else {
    const float first = TextToFloatDef(TrimText(std::string_view(forcedaspect).substr(0, split)), 0.0f);
    const float second = TextToFloatDef(TrimText(std::string_view(forcedaspect).substr(split + 1)), 0.0f);
    ratio = second > 0.0f ? first / second : 0.0f;
  }
  // Written as a negated test so that a NaN also becomes 0.
  if (!(ratio >= 1.0f)) ratio = 0.0f;
  // After this "16:9" reads "1.7777778", which parses back to the same ratio.
  forcedaspect = SingleToText(ratio);
  return ratio;
}

void R_CmdWidescreenSupport(const std::string& value, const std::string&) {
  SetBoolean(value, widescreensupport, "Current setting: widescreensupport = %s.\r\n");
}

void R_CmdExcludeWidescreenPlayerSprites(const std::string& value, const std::string&) {
  SetBoolean(value, excludewidescreenplayersprites, "Current setting: excludewidescreenplayersprites = %s.\r\n");
}

void R_CmdForcedAspect(const std::string& value, const std::string&) {
  if (!value.empty()) {
    // Stored as typed; the text is parsed when the ratio is next asked for.
    forcedaspect = value;
    viewsizepending = true;
  }
  ConsolePrintf("Current setting: forcedaspect = %s.\r\n", forcedaspect);
}
