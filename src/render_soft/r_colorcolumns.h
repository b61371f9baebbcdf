// Blocks and single pixels of one colour: the colour byte at col_source
// through col_colormap (8-bit), or its Palette32 colour lit by col_light32
// (32-bit), over col_width columns from col_x, rows col_yl..col_yh.
#pragma once

#include <array>
#include <cstdint>

// col_width pixels a row; nothing when col_yh < col_yl or the width is 0.
void R_DrawColorColumn8();
void R_DrawColorColumn32();
// The one-row and two-row blocks from col_yl.
void R_DrawColorRow8();
void R_DrawColorRows8();
void R_DrawColorRow32();
void R_DrawColorRows32();
// One pixel at view (x, y).
void R_DrawColorPixel8(int32_t x, int32_t y);
void R_DrawColorPixel32(int32_t x, int32_t y);

// The block's pixel.
uint8_t R_ColorBlock8();
uint32_t R_ColorBlock32();

// Entry w (1..64) draws exactly w pixels a row from col_x for `rows` rows
// from col_yl (R_DrawColorColumn32_W<w>); entry 0 is empty.
using TColorColumn32 = void (*)(int32_t rows);
constexpr int32_t COLORCOLUMNWIDTHS = 64;
extern const std::array<TColorColumn32, COLORCOLUMNWIDTHS + 1> ColorColumns32;
