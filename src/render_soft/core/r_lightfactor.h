// What a 32-bit drawer takes from an 8-bit colormap row: its light factor and
// its entry in the 32-bit colour table; and the remap of a screen through a
// row. A row outside the table is a caller's bug and fatal.
#pragma once

#include <cstdint>

// The 32-bit entry that stands for "no colormap row".
constexpr int32_t COLORMAP32_NONE = 6 * 256;

// Nil: -1 (full bright); row k: 65536 - k x 2048.
int32_t R_ColormapToLightFactor(const uint8_t* row);
// Nil: entry COLORMAP32_NONE; else the entry at the row's offset.
const uint32_t* R_Colormap32For(const uint8_t* row);
// Replaces each of count bytes of 8-bit screen `screen` from offset by its
// entry in colormap row `colormap`.
void R_ApplyColormapToScreen(int32_t offset, int32_t count, int32_t screen, int32_t colormap);
