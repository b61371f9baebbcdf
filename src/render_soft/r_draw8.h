// The basic 8-bit column drawers: rows col_yl..col_yh of column col_x of the
// view window from col_source through col_colormap, texture rows stepping by
// col_iscale from col_texturemid at the centre row. Nothing for col_yh < col_yl.
#pragma once

#include <cstdint>

// Texture rows wrap at 128.
void R_DrawColumn8_H128();
// Texture rows wrap at col_textureheight (the 16-bit row, unsigned).
void R_DrawColumn8_HAny();
// The sky, unlit: texture rows beyond 0..127 show the texture mirrored.
void R_DrawSkyColumn8();
// The texel row of a 16.16 sky texture position.
inline uint32_t R_SkyTexel(uint32_t frac) {
  const uint32_t i = frac >> 16;
  return i > 127 ? 127 - (i & 127) : i;
}
