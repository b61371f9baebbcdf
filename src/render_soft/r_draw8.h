// The basic 8-bit column drawers: rows col_yl..col_yh of column col_x of the
// view window from col_source through col_colormap, texture rows stepping by
// col_iscale from col_texturemid at the centre row. Nothing for col_yh < col_yl.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

// Texture rows wrap at 128.
void R_DrawColumn8_H128();
// Texture rows wrap at col_textureheight (the 16-bit row, unsigned).
void R_DrawColumn8_HAny();
// Sprites in a player colour: col_colormap[col_translation[texel]], texel
// rows wrapping at 128.
void R_DrawTranslatedColumn8();
// The sky, unlit: texture rows beyond 0..127 show the texture mirrored.
void R_DrawSkyColumn8();
// The 16.16 texture position of a row, wrapping in 32 bits.
uint32_t R_ColumnPosition(fixed_t texturemid, int32_t row, fixed_t step);
// Calls row(pixel of column col_x, texture position) for rows col_yl..col_yh
// of a column state; nothing for col_yh < col_yl.
template <typename Row>
void R_WalkColumnRows(const ColumnDrawerState& c, Row row) {
  if (c.col_yh < c.col_yl) return;
  uint32_t pos = R_ColumnPosition(c.col_texturemid, c.col_yl, c.col_iscale);
  const int32_t column = viewcolumnoffset[c.col_x];
  for (int32_t y = c.col_yl; y <= c.col_yh; y++, pos += static_cast<uint32_t>(c.col_iscale))
    row(viewrowstart8[y] + column, pos);
}
// The texel row of a 16.16 sky texture position.
inline uint32_t R_SkyTexel(uint32_t frac) {
  const uint32_t i = frac >> 16;
  return i > 127 ? 127 - (i & 127) : i;
}
