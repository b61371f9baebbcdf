#include "render_soft/r_draw8.h"

#include <cstdint>

#include "render_soft/core/r_view.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// pixel gives the pixel of a 16.16 texture position.
template <typename Pixel>
void WalkColumn(Pixel pixel) {
  const ColumnDrawerState& c = columnstate;
  if (c.col_yh < c.col_yl) return;
  // Positions wrap in 32 bits.
  uint32_t pos = static_cast<uint32_t>(c.col_texturemid) +
                 static_cast<uint32_t>(c.col_yl - centery) * static_cast<uint32_t>(c.col_iscale);
  const int32_t column = viewcolumnoffset[c.col_x];
  for (int32_t y = c.col_yl; y <= c.col_yh; y++) {
    viewrowstart8[y][column] = pixel(pos);
    pos += static_cast<uint32_t>(c.col_iscale);
  }
}

template <typename Wrap>
void DrawColumn(Wrap wrap) {
  const ColumnDrawerState& c = columnstate;
  WalkColumn([&c, wrap](uint32_t pos) { return c.col_colormap[c.col_source[wrap(pos >> 16)]]; });
}

}  // namespace

void R_DrawColumn8_H128() {
  DrawColumn([](uint32_t row) { return row & 127; });
}

void R_DrawColumn8_HAny() {
  const uint32_t height = static_cast<uint32_t>(columnstate.col_textureheight);
  DrawColumn([height](uint32_t row) { return row % height; });
}

void R_DrawSkyColumn8() {
  const uint8_t* source = columnstate.col_source;
  WalkColumn([source](uint32_t pos) { return source[R_SkyTexel(pos)]; });
}
