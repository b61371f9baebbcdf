/*
 * Fills blocks of one colour, col_width pixels wide, over the rows col_yl to col_yh of the view.
 * The colour comes from the first texel of the column source, lit once per call, after which the
 * rows are plain stores. The column drawers choose between one row, two rows and longer runs, and
 * in 32-bit also a routine unrolled for the exact width.
 */
#include "render_soft/r_colorcolumns.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "Base/v_palettes.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "resources/v_video.h"

namespace {

// y and col_x index the view's tables unchecked, so both must lie inside the view.
uint8_t* Row8(int32_t y) { return viewrowstart8[static_cast<size_t>(y)] + viewcolumnoffset[static_cast<size_t>(columnstate.col_x)]; }
uint32_t* Row32(int32_t y) {
  return viewrowstart32[static_cast<size_t>(y)] + viewcolumnoffset[static_cast<size_t>(columnstate.col_x)];
}

// Short rows take bytes; longer ones 32-bit groups, then the bytes left.
void FillRow8(uint8_t* dest, int32_t width, uint8_t pixel) {
  if (width < 5) {
    for (int32_t i = 0; i < width; i++) dest[i] = pixel;
    return;
  }
  // Repeats the byte four times: 0x2A becomes 0x2A2A2A2A. A width of 7 takes one group and three
  // single bytes; memcpy allows any alignment of dest.
  const uint32_t group = pixel * 0x01010101u;
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) std::memcpy(dest + i, &group, sizeof(group));
  for (; i < width; i++) dest[i] = pixel;
}

// Both rows are included. At width 1, rows 10 to 15 take one step of four, and the loop below
// draws 14 and 15.
void FillRows8(int32_t first, int32_t last) {
  const int32_t width = columnstate.col_width;
  if (width <= 0) return;
  const uint8_t pixel = R_ColorBlock8();
  int32_t y = first;
  if (width == 1) {
    for (; y + 4 <= last + 1; y += 4) {
      *Row8(y) = pixel;
      *Row8(y + 1) = pixel;
      *Row8(y + 2) = pixel;
      *Row8(y + 3) = pixel;
    }
  }
  for (; y <= last; y++) FillRow8(Row8(y), width, pixel);
}

void FillRow32(uint32_t* dest, int32_t width, uint32_t pixel) {
  for (int32_t i = 0; i < width; i++) dest[i] = pixel;
}

// Any width, eight rows a step while eight remain.
void FillRows32(int32_t first, int32_t last) {
  const int32_t width = columnstate.col_width;
  if (width <= 0) return;
  const uint32_t pixel = R_ColorBlock32();
  int32_t y = first;
  for (; y + 8 <= last + 1; y += 8)
    for (int32_t k = 0; k < 8; k++) FillRow32(Row32(y + k), width, pixel);
  for (; y <= last; y++) FillRow32(Row32(y), width, pixel);
}

// Stored fully unrolled, one pitch down per row: no width test, inner loop or
// row lookup per row.
template <int32_t W>
void R_DrawColorColumn32_W(int32_t rows) {
  const uint32_t pixel = R_ColorBlock32();
  // The pitch is in bytes and a pixel has four. Stepping by it relies on the rows lying one pitch
  // apart, where FillRows32 looks each one up.
  const ptrdiff_t pitch = Screen32Pitch / 4;
  // With no rows the row table is not touched.
  uint32_t* dest = rows > 0 ? Row32(columnstate.col_yl) : nullptr;
  for (int32_t r = 0; r < rows; r++, dest += pitch)
    [&]<size_t... I>(std::index_sequence<I...>) { ((dest[I] = pixel), ...); }(std::make_index_sequence<W>{});
}

template <size_t... W>
constexpr std::array<TColorColumn32, sizeof...(W) + 1> ColorColumnTable(std::index_sequence<W...>) {
  // The empty entry 0 lets the width itself be the index; callers must keep it from 1 to
  // COLORCOLUMNWIDTHS.
  return {nullptr, &R_DrawColorColumn32_W<static_cast<int32_t>(W + 1)>...};
}

}  // namespace

const std::array<TColorColumn32, COLORCOLUMNWIDTHS + 1> ColorColumns32 =
    ColorColumnTable(std::make_index_sequence<COLORCOLUMNWIDTHS>{});

uint8_t R_ColorBlock8() { return columnstate.col_colormap[columnstate.col_source[0]]; }

// Lights the palette colour through col_light32, whereas the 8-bit form goes through col_colormap.
uint32_t R_ColorBlock32() { return TColumnLight32(columnstate.col_light32)(Palette32[columnstate.col_source[0]]); }

// Takes its row from col_yl alone and ignores col_yh.
void R_DrawColorRow8() { FillRows8(columnstate.col_yl, columnstate.col_yl); }
void R_DrawColorRows8() { FillRows8(columnstate.col_yl, columnstate.col_yl + 1); }

void R_DrawColorColumn8() {
  const ColumnDrawerState& c = columnstate;
  // One less than the number of rows: 10 to 12 gives 2 and draws three.
  const int32_t rows = c.col_yh - c.col_yl;
  if (rows < 0) return;
  if (rows == 0) R_DrawColorRow8();
  else if (rows == 1) R_DrawColorRows8();
  else FillRows8(c.col_yl, c.col_yh);
}

void R_DrawColorRow32() { FillRows32(columnstate.col_yl, columnstate.col_yl); }
void R_DrawColorRows32() { FillRows32(columnstate.col_yl, columnstate.col_yl + 1); }

void R_DrawColorColumn32() {
  const ColumnDrawerState& c = columnstate;
  const int32_t rows = c.col_yh - c.col_yl;
  if (rows < 0) return;
  // The table routines expect the true row count, hence the + 1. Other widths use the general
  // fill, which draws nothing for zero or less.
  if (c.col_width >= 1 && c.col_width <= COLORCOLUMNWIDTHS) ColorColumns32[static_cast<size_t>(c.col_width)](rows + 1);
  else if (rows == 0) R_DrawColorRow32();
  else if (rows == 1) R_DrawColorRows32();
  else FillRows32(c.col_yl, c.col_yh);
}

// The position comes from the arguments; col_x, col_yl and col_width play no part.
void R_DrawColorPixel8(int32_t x, int32_t y) {
  viewrowstart8[static_cast<size_t>(y)][viewcolumnoffset[static_cast<size_t>(x)]] = R_ColorBlock8();
}

void R_DrawColorPixel32(int32_t x, int32_t y) {
  viewrowstart32[static_cast<size_t>(y)][viewcolumnoffset[static_cast<size_t>(x)]] = R_ColorBlock32();
}
