// The VOXELDEF language: definition blocks, state blocks and the short
// sprite-to-file form. Problems are warnings and the parse goes on.
#pragma once

#include <string_view>

// Stores what the text defines through VX_AddVoxelDefinition and
// VX_AddVoxelStateMapping; with -devparm it lists the text first.
void SC_ParseVoxelDefinition(std::string_view text);
