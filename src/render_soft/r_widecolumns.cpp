#include "render_soft/r_widecolumns.h"

#include <cstdint>
#include <cstring>

#include "render_soft/r_draw8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_transparency8.h"

namespace {

// colour gives the pixel of a texel.
template <typename Colour>
void DrawWide(Colour colour) {
  const uint8_t* source = columnstate.col_source;
  const size_t width = static_cast<size_t>(columnstate.col_width);
  R_WalkColumnRows([=](uint8_t* dest, uint32_t pos) { std::memset(dest, colour(source[(pos >> 16) & 127]), width); });
}

// table[lit texel x 256 + pixel] for each pixel of the row.
void BlendWide(const uint8_t* table) {
  const uint8_t* colormap = columnstate.col_colormap;
  const uint8_t* source = columnstate.col_source;
  const int32_t width = columnstate.col_width;
  R_WalkColumnRows([=](uint8_t* dest, uint32_t pos) {
    const uint8_t* row = table + colormap[source[(pos >> 16) & 127]] * 256;
    for (int32_t i = 0; i < width; i++) dest[i] = row[dest[i]];
  });
}

}  // namespace

void R_DrawWideColumnPlain8() {
  const uint8_t* colormap = columnstate.col_colormap;
  DrawWide([colormap](uint8_t t) { return colormap[t]; });
}

void R_DrawWideColumnTranslated8() {
  const uint8_t* colormap = columnstate.col_colormap;
  const uint8_t* translation = columnstate.col_translation;
  DrawWide([colormap, translation](uint8_t t) { return colormap[translation[t]]; });
}

void R_DrawWideColumnAverage8() { BlendWide(HalfTransparency8Table); }
void R_DrawWideColumnAlpha8() { BlendWide(columnstate.col_alphatable8); }
void R_DrawWideColumnAdditive8() { BlendWide(columnstate.col_addtable8); }
void R_DrawWideColumnSubtractive8() { BlendWide(columnstate.col_subtable8); }
