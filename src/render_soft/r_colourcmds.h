// The console commands of the colour depth (8-bit "medium" or 32-bit
// "normal" detail), the full-screen mode and the two switches of the 32-bit
// texture caches.
#pragma once

#include <string>

void R_CmdMediumRes(const std::string& value, const std::string& unused);
void R_CmdNormalRes(const std::string& value, const std::string& unused);
void R_CmdDetailLevel(const std::string& value, const std::string& unused);
void R_CmdFullScreen(const std::string& value, const std::string& unused);
void R_CmdUse32BitTexturePaletteEffects(const std::string& value, const std::string& unused);
void R_CmdUseExternalTextures(const std::string& value, const std::string& unused);
void R_AddColourDepthCommands();
