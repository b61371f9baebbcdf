// The basic 32-bit column drawers: rows col_yl..col_yh of column col_x of
// the 32-bit view from col_source32 (2^col_hiresshift texels per nominal
// texel), lit by col_light32 (a 16.16 factor; negative: the inverse grey),
// or unlit (sky), or 8-bit texels through a palette (sprites).
#pragma once

#include <cstdint>

// Texture rows wrap at 128 x 2^col_hiresshift.
void R_DrawColumn32_H128();
// Texture rows wrap at 2^col_hiresshift x col_textureheight (the 16-bit row,
// unsigned).
void R_DrawColumn32_HAny();
// 8-bit texels (rows wrap at 128) through Palette32, lit.
void R_DrawPaletteColumn32();
// As R_DrawColumn32_H128, texels of 0 leave the pixel.
void R_DrawHiResColumn32();
// col_colormap32[col_translation[texel]], rows wrap at 128, all 32 bits.
void R_DrawTranslatedColumn32();
// Unlit, all 32 bits; rows past the texture's show it mirrored.
void R_DrawSkyColumn32();
// The 32-bit sky's texel index of an unscaled texture position: the
// position scaled by 2^shift, mirrored past 128 x 2^shift rows.
inline uint32_t R_SkyTexel32(uint32_t pos, int32_t shift) {
  const uint32_t mask = (shift > 0 ? 128u << shift : 128u) - 1;
  const uint32_t i = (pos * (shift > 0 ? 1u << shift : 1u)) >> 16;
  return i > mask ? mask - (i & mask) : i;
}
// A colour lit by a light factor, top byte 0.
uint32_t R_LightColour32(uint32_t colour, int32_t light);
