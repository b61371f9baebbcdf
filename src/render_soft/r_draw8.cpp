/*
 * Each drawer captures what it needs of columnstate in a lambda that turns a texture position into
 * a pixel, and R_WalkColumnRows runs it once per row, so columnstate must be set before the call.
 */
#include "render_soft/r_draw8.h"

#include <cstdint>

#include "render_soft/core/r_view.h"

namespace {

// pixel gives the pixel of a 16.16 texture position.
template <typename Pixel>
void WalkColumn(Pixel pixel) {
  R_WalkColumnRows(columnstate, [pixel](uint8_t* dest, uint32_t pos) { *dest = pixel(pos); });
}

template <typename Wrap>
void DrawColumn(Wrap wrap) {
  const uint8_t* colormap = columnstate.col_colormap;
  const uint8_t* source = columnstate.col_source;
  WalkColumn([=](uint32_t pos) { return colormap[source[wrap(pos >> 16)]]; });
}

}  // namespace

// Unsigned arithmetic wraps where signed would overflow: with centery 100, row 98 and a step of
// 1.0 the result is texturemid less 0x20000.
uint32_t R_ColumnPosition(fixed_t texturemid, int32_t row, fixed_t step) {
  return static_cast<uint32_t>(texturemid) + static_cast<uint32_t>(row - centery) * static_cast<uint32_t>(step);
}

void R_DrawColumn8_H128() {
  DrawColumn([](uint32_t row) { return row & 127; });
}

void R_DrawColumn8_HAny() {
  // The height is a divisor and must not be 0.
  const uint32_t height = static_cast<uint32_t>(columnstate.col_textureheight);
  DrawColumn([height](uint32_t row) { return row % height; });
}

void R_DrawSkyColumn8() {
  const uint8_t* source = columnstate.col_source;
  WalkColumn([source](uint32_t pos) { return source[R_SkyTexel(pos)]; });
}

void R_DrawTranslatedColumn8() {
  const uint8_t* colormap = columnstate.col_colormap;
  const uint8_t* translation = columnstate.col_translation;
  const uint8_t* source = columnstate.col_source;
  WalkColumn([=](uint32_t pos) { return colormap[translation[source[(pos >> 16) & 127]]]; });
}
