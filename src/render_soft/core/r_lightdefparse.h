// The LIGHTDEF language (GLDEFS reads the same): light definitions, then the
// OBJECT and FRAME lines that attach them to states. Problems are warnings
// and the parse goes on.
#pragma once

#include <string_view>

// Sizes and offsets are kept as written divided by one of these: map units
// in mox, OpenGL units (128 map units each) in moxgl.
constexpr float LIGHTDEF_MAPUNITS = 1;
constexpr float LIGHTDEF_GLUNITS = 128;

// Stores the lights through R_AddLightDefinition and their owners in the
// states' light lists; with -devparm it lists the text first.
void SC_ParceDynamicLight(std::string_view text, float divisor = LIGHTDEF_MAPUNITS);
