// The translucent column drawers: the lit texel (col_colormap, or
// col_colormap32 in 32-bit) of every row of the column blended into the
// frame already drawn. Texel rows wrap at 128; every 32-bit result has top
// byte 0. Nothing for col_yh < col_yl.
#pragma once

#include <cstdint>

// HalfTransparency8Table[screen x 256 + texel] (slot name R_DrawAverageColumn8).
void R_DrawAverageColumn8();
// col_alphatable8, col_addtable8, col_subtable8 at [texel x 256 + screen].
void R_DrawAlphaColumn8();
void R_DrawAdditiveColumn8();
void R_DrawSubtractiveColumn8();
// The opaque lit texel on every second row in a checkerboard: col_yl and
// col_yh are first moved to even rows and written back, then the rows r in
// [col_yl, col_yh) with r + col_x even are drawn, an odd column showing the
// texel of the row above (slot name R_DrawDitherColumn8). A row whose
// texture position lies above the first texel (moved up from an odd first
// row) keeps its pixel.
void R_DrawDitheredColumn8();
// Per channel (texel + screen) >> 1.
void R_DrawAverageColumn32();
// R_BlendAlpha32 of the texel over the screen by col_alpha.
void R_DrawAlphaColumn32();
// Per channel the screen plus (minus) R_ScaleByAlpha32 of the texel, within
// 0..255.
void R_DrawAdditiveColumn32();
void R_DrawSubtractiveColumn32();

// Per channel (texel x a + screen x (0xFFFF - a)) >> 16, top byte 0; from
// 0x10000 on the texel itself (a finished fade-in keeps 0x10000), below 0
// as at 0.
uint32_t R_BlendAlpha32(uint32_t texel, uint32_t screen, int32_t alpha);
// Per channel (texel x a) >> 16, top byte 0; from 0x10000 on the texel
// itself, below 0 nothing.
uint32_t R_ScaleByAlpha32(uint32_t texel, int32_t alpha);

// The blends of texel c over pixel d by an alpha that the single and wide
// 32-bit drawers share.
struct TAlphaBlend32 {
  int32_t alpha;
  uint32_t operator()(uint32_t c, uint32_t d) const { return R_BlendAlpha32(c, d, alpha); }
};
struct TAddBlend32 {
  int32_t alpha;
  uint32_t operator()(uint32_t c, uint32_t d) const;
};
struct TSubtractBlend32 {
  int32_t alpha;
  uint32_t operator()(uint32_t c, uint32_t d) const;
};
