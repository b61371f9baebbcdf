/*
 * Multiplies the pixels already in the 32-bit frame by per-row light factors, in place. The column
 * setup comes from the shared columnstate, which the caller must fill first, and
 * R_WalkColumnRows32 hands each row's pixel and texture position to the lambda. The channel mask
 * is a template argument, so each colour gets its own drawer.
 */
#include "render_soft/r_lightcolumns.h"

#include <algorithm>
#include <cstdint>

#include "render_soft/r_draw32.h"
#include "render_soft/r_state.h"

namespace {

// Channel masks: bit 0 blue, bit 1 green, bit 2 red.
constexpr uint32_t kWhite = 7, kRed = 4, kGreen = 2, kBlue = 1, kYellow = 6;

template <uint32_t Channels>
uint32_t Boost(uint32_t pixel, uint32_t factor) {
  uint32_t out = 0;
  for (uint32_t i = 0; i < 3; i++) {
    uint32_t channel = (pixel >> (8 * i)) & 0xFF;
    if (Channels & (1u << i)) channel = std::min<uint32_t>(255, (channel * factor) >> 16);
    out |= channel << (8 * i);
  }
  return out;
}

template <uint32_t Channels>
void DrawLight() {
  const uint32_t* factors = columnstate.col_source32;
  R_WalkColumnRows32(columnstate, 0, [factors](uint32_t* dest, uint32_t pos) {
    *dest = Boost<Channels>(*dest, factors[(pos >> 16) & 255]);
  });
}

// A run of equal pixels in a row keeps its result.
template <uint32_t Channels>
void DrawWideLight() {
  const uint32_t* factors = columnstate.col_source32;
  const int32_t width = columnstate.col_width;
  R_WalkColumnRows32(columnstate, 0, [factors, width](uint32_t* dest, uint32_t pos) {
    const uint32_t factor = factors[(pos >> 16) & 255];
    // The complement differs from the first pixel, so the first pass computes a result.
    uint32_t last = ~dest[0];
    uint32_t result = 0;
    for (int32_t i = 0; i < width; i++) {
      if (dest[i] != last) {
        last = dest[i];
        result = Boost<Channels>(last, factor);
      }
      dest[i] = result;
    }
  });
}

}  // namespace

void R_DrawLightColumn32_White() { DrawLight<kWhite>(); }
void R_DrawLightColumn32_Red() { DrawLight<kRed>(); }
void R_DrawLightColumn32_Green() { DrawLight<kGreen>(); }
void R_DrawLightColumn32_Blue() { DrawLight<kBlue>(); }
void R_DrawLightColumn32_Yellow() { DrawLight<kYellow>(); }

void R_DrawWideColumnLightWhite32() { DrawWideLight<kWhite>(); }
void R_DrawWideColumnLightRed32() { DrawWideLight<kRed>(); }
void R_DrawWideColumnLightGreen32() { DrawWideLight<kGreen>(); }
void R_DrawWideColumnLightBlue32() { DrawWideLight<kBlue>(); }
void R_DrawWideColumnLightYellow32() { DrawWideLight<kYellow>(); }
