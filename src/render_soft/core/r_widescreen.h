// Aspect correction for wide monitors: the horizontal stretch of the view
// from the monitor's best display mode or a forced aspect ratio, and the
// console commands that change it.
#pragma once

#include <string>

// The monitor's stretch (1.0 .. 2.0), found by R_InitAspect.
extern double monitoraspectfactor;

// The monitor's stretch from the display modes of the video output, then the
// aspect commands.
void R_InitAspect();
// 1.0 without widescreen support; else the forced ratio over 4:3 when there
// is one, the monitor's otherwise; within 1.0 .. 2.0.
double R_WidescreenFactor();
// The ratio forcedaspect names, 0 when none (or below 1); the setting's
// text becomes the ratio it was read as.
double R_ForcedAspectRatio();

void R_CmdWidescreenSupport(const std::string& value, const std::string& unused);
void R_CmdExcludeWidescreenPlayerSprites(const std::string& value, const std::string& unused);
void R_CmdForcedAspect(const std::string& value, const std::string& unused);
