#include "render_soft/r_draw32.h"

#include "Base/v_palettes.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// The column's lighting, chosen once per column.
struct TLight32 {
  const int32_t* blue = nullptr;
  const int32_t* green = nullptr;
  const int32_t* red = nullptr;
  explicit TLight32(int32_t light) {
    if (light >= 0) R_GetColorFactorTables(light, blue, green, red);
  }
  uint32_t operator()(uint32_t c) const {
    const uint32_t b = c & 0xFF, g = (c >> 8) & 0xFF, r = (c >> 16) & 0xFF;
    if (!blue) return GreyRamp32[b + g + r];
    return static_cast<uint32_t>(blue[b] + green[g] + red[r]);
  }
};

// Calls pixel(pixel address, texture position) for the column's rows, the
// position and step scaled by 2^shift.
template <typename Pixel>
void WalkRows32(int32_t shift, Pixel pixel) {
  const ColumnDrawerState& c = columnstate;
  if (c.col_yh < c.col_yl) return;
  const uint32_t factor = shift > 0 ? 1u << shift : 1u;
  uint32_t pos = R_ColumnPosition(c.col_texturemid, c.col_yl, c.col_iscale) * factor;
  const uint32_t step = static_cast<uint32_t>(c.col_iscale) * factor;
  const int32_t column = viewcolumnoffset[c.col_x];
  for (int32_t y = c.col_yl; y <= c.col_yh; y++, pos += step) pixel(viewrowstart32[y] + column, pos);
}

uint32_t RowMask(int32_t shift) { return (shift > 0 ? 128u << shift : 128u) - 1; }

}  // namespace

uint32_t R_LightColour32(uint32_t colour, int32_t light) { return TLight32(light)(colour); }

void R_DrawColumn32_H128() {
  const ColumnDrawerState& c = columnstate;
  const TLight32 light(c.col_light32);
  const uint32_t mask = RowMask(c.col_hiresshift);
  WalkRows32(c.col_hiresshift, [&](uint32_t* p, uint32_t pos) { *p = light(c.col_source32[(pos >> 16) & mask]); });
}

void R_DrawColumn32_HAny() {
  const ColumnDrawerState& c = columnstate;
  const TLight32 light(c.col_light32);
  const uint32_t height = static_cast<uint32_t>(c.col_textureheight) << (c.col_hiresshift > 0 ? c.col_hiresshift : 0);
  if (height == 0) return;
  WalkRows32(c.col_hiresshift, [&](uint32_t* p, uint32_t pos) { *p = light(c.col_source32[(pos >> 16) % height]); });
}

void R_DrawPaletteColumn32() {
  const ColumnDrawerState& c = columnstate;
  const TLight32 light(c.col_light32);
  WalkRows32(0, [&](uint32_t* p, uint32_t pos) { *p = light(Palette32[c.col_source[(pos >> 16) & 127]]); });
}

void R_DrawHiResColumn32() {
  const ColumnDrawerState& c = columnstate;
  const TLight32 light(c.col_light32);
  const uint32_t mask = RowMask(c.col_hiresshift);
  WalkRows32(c.col_hiresshift, [&](uint32_t* p, uint32_t pos) {
    const uint32_t texel = c.col_source32[(pos >> 16) & mask];
    if (texel != 0) *p = light(texel);
  });
}

void R_DrawTranslatedColumn32() {
  const ColumnDrawerState& c = columnstate;
  WalkRows32(0, [&](uint32_t* p, uint32_t pos) { *p = c.col_colormap32[c.col_translation[c.col_source[(pos >> 16) & 127]]]; });
}

void R_DrawSkyColumn32() {
  const ColumnDrawerState& c = columnstate;
  WalkRows32(0, [&](uint32_t* p, uint32_t pos) { *p = c.col_source32[R_SkyTexel32(pos, c.col_hiresshift)]; });
}
