// The LIGHTDEF language (GLDEFS reads the same): light definitions, then the
// OBJECT and FRAME lines that attach them to states. Problems are warnings
// and the parse goes on.
#pragma once

#include <string_view>

// Stores the lights through R_AddLightDefinition and their owners in the
// states' light lists; with -devparm it lists the text first.
void SC_ParceDynamicLight(std::string_view text);
