// The basic 32-bit column drawers: rows col_yl..col_yh of column col_x of
// the 32-bit view from col_source32 (2^col_hiresshift texels per nominal
// texel), lit by col_light32 (a 16.16 factor; negative: the inverse grey),
// or unlit (sky), or 8-bit texels through a palette (sprites).
#pragma once

#include <cstdint>

#include "render_soft/core/r_precalc.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

// Texture rows wrap at 128 x 2^col_hiresshift.
void R_DrawColumn32_H128();
// Texture rows wrap at 2^col_hiresshift x col_textureheight (the 16-bit row,
// unsigned).
void R_DrawColumn32_HAny();
// 8-bit texels (rows wrap at 128) through Palette32, lit; the column state
// given, or columnstate.
void R_DrawPaletteColumn32(const ColumnDrawerState& c);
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
// Calls pixel(pixel of column col_x, texture position) for rows
// col_yl..col_yh of a column state in the 32-bit view, the position and step
// scaled by 2^shift; nothing for col_yh < col_yl.
template <typename Pixel>
void R_WalkColumnRows32(const ColumnDrawerState& c, int32_t shift, Pixel pixel) {
  if (c.col_yh < c.col_yl) return;
  const uint32_t factor = shift > 0 ? 1u << shift : 1u;
  uint32_t pos = R_ColumnPosition(c.col_texturemid, c.col_yl, c.col_iscale) * factor;
  const uint32_t step = static_cast<uint32_t>(c.col_iscale) * factor;
  const int32_t column = viewcolumnoffset[c.col_x];
  for (int32_t y = c.col_yl; y <= c.col_yh; y++, pos += step) pixel(viewrowstart32[y] + column, pos);
}
// A column's lighting, chosen once per column: the factor tables' level of a
// light factor, or the inverse grey for a negative one; top byte 0.
struct TColumnLight32 {
  bool grey;
  uint32_t level;
  explicit TColumnLight32(int32_t light) : grey(light < 0), level(R_ColorFactorLevel(light)) {}
  uint32_t operator()(uint32_t c) const {
    if (grey) return GreyRamp32[(c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)];
    return R_LitColour32(c, level);
  }
};
// A colour lit by a light factor, top byte 0.
uint32_t R_LightColour32(uint32_t colour, int32_t light);
