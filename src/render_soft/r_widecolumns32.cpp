/*
 * Draws the wide column strips in a 32-bit view. DrawWide32 fills each row with one colour, while
 * BlendWide32 mixes one colour with every pixel already there; R_WalkColumnRows32 supplies the row
 * pointers and texture positions. The callers differ only in the colour function or blend object
 * they pass in.
 */
#include "render_soft/r_widecolumns.h"

#include <algorithm>
#include <cstdint>

#include "Base/v_palettes.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/r_blendcolumns.h"
#include "render_soft/r_draw32.h"

namespace {

// colour gives the pixel of a texel; a repeated texel keeps its colour.
template <typename Colour>
void DrawWide32(const ColumnDrawerState& c, Colour colour) {
  const uint8_t* source = c.col_source;
  const size_t width = static_cast<size_t>(c.col_width);
  // -1 matches no texel value, so the first row always computes its colour.
  int32_t last = -1;
  uint32_t pixel = 0;
  // Captured by reference because last and pixel must carry over from row to row; a magnified
  // texture repeats a texel over several rows and then skips the colour function.
  R_WalkColumnRows32(c, 0, [&](uint32_t* dest, uint32_t pos) {
    const uint8_t t = source[(pos >> 16) & 127];
    if (t != last) {
      last = t;
      pixel = colour(t);
    }
    std::fill_n(dest, width, pixel);
  });
}

// blend(c, d) for each pixel d of the row, c the texel's colour.
template <typename Blend>
void BlendWide32(const ColumnDrawerState& c, Blend blend) {
  const uint32_t* colours = c.col_colormap32;
  const uint8_t* source = c.col_source;
  const int32_t width = c.col_width;
  R_WalkColumnRows32(c, 0, [=](uint32_t* dest, uint32_t pos) {
    // Looked up once per row; only the screen pixel changes along the strip.
    const uint32_t texel = colours[source[(pos >> 16) & 127]];
    for (int32_t i = 0; i < width; i++) dest[i] = blend(texel, dest[i]);
  });
}

}  // namespace

void R_DrawWideColumnPlain32(const ColumnDrawerState& c) {
  // Built once per column, so the light's set-up is not repeated for each texel.
  const TColumnLight32 light(c.col_light32);
  DrawWide32(c, [&light](uint8_t t) { return light(Palette32[t]); });
}

void R_DrawWideColumnPlain32() { R_DrawWideColumnPlain32(columnstate); }

void R_DrawWideColumnTranslated32() {
  const uint32_t* colours = columnstate.col_colormap32;
  const uint8_t* translation = columnstate.col_translation;
  DrawWide32(columnstate, [colours, translation](uint8_t t) { return colours[translation[t]]; });
}

void R_DrawWideColumnAverage32() {
  BlendWide32(columnstate, [](uint32_t c, uint32_t d) { return R_ColorAverage(c, d) | (d & 0xFF000000u); });
}

// The blend object carries col_alpha by value into the row loop.
void R_DrawWideColumnAlpha32(const ColumnDrawerState& c) { BlendWide32(c, TAlphaBlend32{c.col_alpha}); }
void R_DrawWideColumnAdditive32(const ColumnDrawerState& c) { BlendWide32(c, TAddBlend32{c.col_alpha}); }
void R_DrawWideColumnSubtractive32(const ColumnDrawerState& c) { BlendWide32(c, TSubtractBlend32{c.col_alpha}); }
void R_DrawWideColumnAlpha32() { R_DrawWideColumnAlpha32(columnstate); }
void R_DrawWideColumnAdditive32() { R_DrawWideColumnAdditive32(columnstate); }
void R_DrawWideColumnSubtractive32() { R_DrawWideColumnSubtractive32(columnstate); }
