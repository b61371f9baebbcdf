#include "render_soft/r_widecolumns.h"

#include <cstdint>
#include <cstring>

#include "render_soft/r_draw8.h"
#include "render_soft/r_state.h"

namespace {

// colour gives the pixel of a texel.
template <typename Colour>
void DrawWide(Colour colour) {
  const uint8_t* source = columnstate.col_source;
  const size_t width = static_cast<size_t>(columnstate.col_width);
  R_WalkColumnRows([=](uint8_t* dest, uint32_t pos) { std::memset(dest, colour(source[(pos >> 16) & 127]), width); });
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
