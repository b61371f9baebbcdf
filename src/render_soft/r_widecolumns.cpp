/*
 * Draws a texture column as a strip several pixels wide in an 8-bit view, fetching one texel for
 * each row. Opaque forms go through DrawWide and mixing forms through BlendWide; both leave the
 * stepping down the rows to R_WalkColumnRows. The forms without a parameter pass on the global
 * columnstate, which must be filled in first.
 */
#include "render_soft/r_widecolumns.h"

#include <cstdint>
#include <cstring>

#include "render_soft/r_draw8.h"
#include "render_soft/r_transparency8.h"

namespace {

// colour gives the pixel of a texel.
template <typename Colour>
void DrawWide(const ColumnDrawerState& c, Colour colour) {
  const uint8_t* source = c.col_source;
  const size_t width = static_cast<size_t>(c.col_width);
  // The upper half of pos is the row, and the mask wraps it: row 130 reads texel 2. One byte per
  // pixel lets memset fill the strip.
  R_WalkColumnRows(c,
                   [=](uint8_t* dest, uint32_t pos) { std::memset(dest, colour(source[(pos >> 16) & 127]), width); });
}

// table[lit texel x 256 + pixel] for each pixel of the row.
void BlendWide(const ColumnDrawerState& c, const uint8_t* table) {
  const uint8_t* colormap = c.col_colormap;
  const uint8_t* source = c.col_source;
  const int32_t width = c.col_width;
  R_WalkColumnRows(c, [=](uint8_t* dest, uint32_t pos) {
    // The lit texel is fixed for the whole row, so its 256-byte table row is found once: lit texel
    // 3 starts at 768.
    const uint8_t* row = table + colormap[source[(pos >> 16) & 127]] * 256;
    for (int32_t i = 0; i < width; i++) dest[i] = row[dest[i]];
  });
}

}  // namespace

void R_DrawWideColumnPlain8(const ColumnDrawerState& c) {
  const uint8_t* colormap = c.col_colormap;
  DrawWide(c, [colormap](uint8_t t) { return colormap[t]; });
}

void R_DrawWideColumnPlain8() { R_DrawWideColumnPlain8(columnstate); }

void R_DrawWideColumnTranslated8() {
  const uint8_t* colormap = columnstate.col_colormap;
  const uint8_t* translation = columnstate.col_translation;
  // Translation comes first, since the colormap expects the final palette index.
  DrawWide(columnstate, [colormap, translation](uint8_t t) { return colormap[translation[t]]; });
}

void R_DrawWideColumnAverage8() { BlendWide(columnstate, HalfTransparency8Table); }
void R_DrawWideColumnAlpha8(const ColumnDrawerState& c) { BlendWide(c, c.col_alphatable8); }
void R_DrawWideColumnAdditive8(const ColumnDrawerState& c) { BlendWide(c, c.col_addtable8); }
void R_DrawWideColumnSubtractive8(const ColumnDrawerState& c) { BlendWide(c, c.col_subtable8); }
void R_DrawWideColumnAlpha8() { R_DrawWideColumnAlpha8(columnstate); }
void R_DrawWideColumnAdditive8() { R_DrawWideColumnAdditive8(columnstate); }
void R_DrawWideColumnSubtractive8() { R_DrawWideColumnSubtractive8(columnstate); }
