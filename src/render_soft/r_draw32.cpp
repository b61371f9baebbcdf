/*
 * Draws 32-bit columns by passing R_WalkColumnRows32 a small function that turns each row's 16.16
 * texture position into a pixel. The drawers differ in how they wrap the position, where the texel
 * comes from and whether light is applied.
 */
#include "render_soft/r_draw32.h"

#include "Base/v_palettes.h"
#include "render_soft/core/r_precalc.h"

namespace {

// Wraps rows by bit mask: shift 1 gives 255, shift 0 or less gives 127.
uint32_t RowMask(int32_t shift) { return (shift > 0 ? 128u << shift : 128u) - 1; }

}  // namespace

uint32_t R_LightColour32(uint32_t colour, int32_t light) { return TColumnLight32(light)(colour); }

void R_DrawColumn32_H128() {
  const ColumnDrawerState& c = columnstate;
  const TColumnLight32 light(c.col_light32);
  const uint32_t mask = RowMask(c.col_hiresshift);
  R_WalkColumnRows32(c, c.col_hiresshift, [&](uint32_t* p, uint32_t pos) { *p = light(c.col_source32[(pos >> 16) & mask]); });
}

void R_DrawColumn32_HAny() {
  const ColumnDrawerState& c = columnstate;
  const TColumnLight32 light(c.col_light32);
  const uint32_t height = static_cast<uint32_t>(c.col_textureheight) << (c.col_hiresshift > 0 ? c.col_hiresshift : 0);
  // A zero height would make the modulo below divide by zero.
  if (height == 0) return;
  R_WalkColumnRows32(c, c.col_hiresshift, [&](uint32_t* p, uint32_t pos) { *p = light(c.col_source32[(pos >> 16) % height]); });
}

void R_DrawPaletteColumn32(const ColumnDrawerState& c) {
  const TColumnLight32 light(c.col_light32);
  R_WalkColumnRows32(c, 0, [&](uint32_t* p, uint32_t pos) { *p = light(Palette32[c.col_source[(pos >> 16) & 127]]); });
}

void R_DrawPaletteColumn32() { R_DrawPaletteColumn32(columnstate); }

void R_DrawHiResColumn32() {
  const ColumnDrawerState& c = columnstate;
  const TColumnLight32 light(c.col_light32);
  const uint32_t mask = RowMask(c.col_hiresshift);
  R_WalkColumnRows32(c, c.col_hiresshift, [&](uint32_t* p, uint32_t pos) {
    const uint32_t texel = c.col_source32[(pos >> 16) & mask];
    // Texel 0 is transparent and leaves the pixel alone; the test comes before lighting, on the
    // stored colour.
    if (texel != 0) *p = light(texel);
  });
}

void R_DrawTranslatedColumn32() {
  const ColumnDrawerState& c = columnstate;
  // Texel to translated index to colour; col_light32 is not applied, as col_colormap32 holds lit
  // colours.
  R_WalkColumnRows32(c, 0, [&](uint32_t* p, uint32_t pos) { *p = c.col_colormap32[c.col_translation[c.col_source[(pos >> 16) & 127]]]; });
}

void R_DrawSkyColumn32() {
  const ColumnDrawerState& c = columnstate;
  // The walk gets shift 0 because R_SkyTexel32 applies col_hiresshift itself.
  R_WalkColumnRows32(c, 0, [&](uint32_t* p, uint32_t pos) { *p = c.col_source32[R_SkyTexel32(pos, c.col_hiresshift)]; });
}
