/*
 * Blends one lit texture column into the frame. The drawers pick a table or an alpha, and Blend8
 * or Blend32 reads texels and colours from columnstate and applies that blend to each row the
 * walker visits. The dithered drawer steps through its own rows and stores opaque texels instead.
 * columnstate must be set up before a drawer is called.
 */
#include "render_soft/r_blendcolumns.h"

#include "render_soft/core/r_colour32.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_transparency8.h"

namespace {

// blend(texel, screen pixel) of the lit 8-bit texel of every row.
template <typename Blend>
void Blend8(Blend blend) {
  const uint8_t* colormap = columnstate.col_colormap;
  const uint8_t* source = columnstate.col_source;
  R_WalkColumnRows(columnstate,
                   [=](uint8_t* dest, uint32_t pos) { *dest = blend(colormap[source[(pos >> 16) & 127]], *dest); });
}

template <typename Blend>
void Blend32(Blend blend) {
  const uint32_t* colours = columnstate.col_colormap32;
  const uint8_t* source = columnstate.col_source;
  R_WalkColumnRows32(columnstate, 0,
                     [=](uint32_t* dest, uint32_t pos) { *dest = blend(colours[source[(pos >> 16) & 127]], *dest); });
}

// Source-first tables.
void BlendThrough(const uint8_t* table) {
  // The texel selects the 256-byte row and the screen pixel the entry in it: texel 3 over pixel 5
  // reads entry 773.
  Blend8([table](uint8_t c, uint8_t d) { return table[c * 256 + d]; });
}

}  // namespace

uint32_t R_BlendAlpha32(uint32_t texel, uint32_t screen, int32_t alpha) {
  if (alpha >= 0x10000) return texel & 0xFFFFFF;
  // The two weights add up to 0xFFFF, so no channel can carry into the next. With alpha 0x8000,
  // texel 200 over screen 100 gives (200 * 32768 + 100 * 32767) >> 16 = 149.
  const auto a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha);
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8)
    out |= ((R_ColorChannel(texel, shift) * a + R_ColorChannel(screen, shift) * (0xFFFFu - a)) >> 16) << shift;
  return out;
}

uint32_t R_ScaleByAlpha32(uint32_t texel, int32_t alpha) {
  if (alpha >= 0x10000) return texel & 0xFFFFFF;
  return alpha <= 0 ? 0 : R_ColorScale(texel, alpha);
}

void R_DrawAverageColumn8() {
  const uint8_t* table = HalfTransparency8Table;
  // Indexed the other way round from BlendThrough: here the screen pixel selects the row.
  Blend8([table](uint8_t c, uint8_t d) { return table[d * 256 + c]; });
}

void R_DrawAlphaColumn8() { BlendThrough(columnstate.col_alphatable8); }
void R_DrawAdditiveColumn8() { BlendThrough(columnstate.col_addtable8); }
void R_DrawSubtractiveColumn8() { BlendThrough(columnstate.col_subtable8); }

void R_DrawDitheredColumn8() {
  ColumnDrawerState& c = columnstate;
  if (c.col_yh & 1) c.col_yh++;
  if (c.col_yl & 1) c.col_yl--;
  const int32_t yl = c.col_yl, yh = c.col_yh;
  if (yh - yl <= 0) return;
  const int32_t column = viewcolumnoffset[c.col_x];
  // Rows 5 to 9 become 4 to 10; in column 3 the sum 4 + 3 is odd, so rows 5, 7 and 9 are drawn
  // with the texels of rows 4, 6 and 8.
  int32_t row = yl + ((yl + c.col_x) & 1);
  const uint32_t step = static_cast<uint32_t>(c.col_iscale);
  uint32_t pos = R_ColumnPosition(c.col_texturemid, yl, c.col_iscale);
  // The fraction counts from the even row whichever row is drawn: as many
  // steps as the even rows below yh'. Moved up from an odd first row it can
  // lie above the post's first texel: that row reads nothing.
  for (int32_t y = yl; y < yh; y += 2, row += 2, pos += 2 * step)
    if (static_cast<int32_t>(pos) >= 0) viewrowstart8[row][column] = c.col_colormap[c.col_source[(pos >> 16) & 127]];
}

void R_DrawAverageColumn32() { Blend32(R_ColorAverage); }

uint32_t TAddBlend32::operator()(uint32_t c, uint32_t d) const { return R_ColorAdd(d, R_ScaleByAlpha32(c, alpha)); }
// The screen goes first because the scaled texel is taken away from it.
uint32_t TSubtractBlend32::operator()(uint32_t c, uint32_t d) const {
  return R_ColorSubtract(d, R_ScaleByAlpha32(c, alpha));
}

void R_DrawAlphaColumn32() { Blend32(TAlphaBlend32{columnstate.col_alpha}); }
void R_DrawAdditiveColumn32() { Blend32(TAddBlend32{columnstate.col_alpha}); }
void R_DrawSubtractiveColumn32() { Blend32(TSubtractBlend32{columnstate.col_alpha}); }
