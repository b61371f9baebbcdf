// Packed-colour helpers (red x 65536 + green x 256 + blue, channel by
// channel, top byte 0 in every result) and the column-mix tables: every blend
// of two texture-palette colours at eight strengths, so that a 32-bit column
// between two texture columns costs one table read per texel.
#pragma once

#include <cstdint>

inline uint32_t R_ColorChannel(uint32_t colour, int32_t shift) { return (colour >> shift) & 0xFFu; }

inline uint32_t R_ColorAdd(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t sum = R_ColorChannel(a, shift) + R_ColorChannel(b, shift);
    out |= (sum > 255 ? 255u : sum) << shift;
  }
  return out;
}

inline uint32_t R_ColorSubtract(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t x = R_ColorChannel(a, shift), y = R_ColorChannel(b, shift);
    out |= (x > y ? x - y : 0u) << shift;
  }
  return out;
}

inline uint32_t R_ColorAverage(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8)
    out |= ((R_ColorChannel(a, shift) + R_ColorChannel(b, shift)) >> 1) << shift;
  return out;
}

// weight 0..65536 of b; a keeps 65535 - weight, so weight 0 takes a just
// below itself (255 becomes 254) and 65536 gives a the weight -1.
inline uint32_t R_ColorMix(uint32_t a, uint32_t b, int32_t weight) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const int64_t mixed = (int64_t(R_ColorChannel(b, shift)) * weight +
                           int64_t(R_ColorChannel(a, shift)) * (65535 - weight)) >> 16;
    out |= static_cast<uint32_t>(mixed < 0 ? 0 : mixed) << shift;
  }
  return out;
}

// factor: 16.16, at most 1.0.
inline uint32_t R_ColorScale(uint32_t colour, int32_t factor) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 24; shift += 8)
    out |= static_cast<uint32_t>((int64_t(R_ColorChannel(colour, shift)) * factor) >> 16) << shift;
  return out;
}

constexpr int32_t COLUMNMIXLEVELS = 8;
// [level x 65536 + a x 256 + b]: level 0 the colour of a, level k the mix of
// a and b at k x 8192. Filled by the first rebuild.
extern uint32_t ColumnMixTables[COLUMNMIXLEVELS * 65536];

// Only when the palette has changed and the drawers are 32-bit: resets the
// 32-bit caches, refills Colormaps32, rebuilds the tables and clears the
// palette-changed flag. The threaded form shares the levels among 4 jobs
// (below 8 processors) or 8.
void R_RebuildColumnMixTables();
void R_RebuildColumnMixTablesThreaded();

// The palette-effect tint with each channel through the current gamma row.
uint32_t R_GammaTint32();
// What the caches do to texels of an external picture read as 32-bit: with
// 32bittexturepaletteeffects on and a tint, the tint is added (through the
// gamma row above gamma level 0, else by R_MMXAddColor32 or a plain
// saturating loop); without a tint, above gamma level 0, the gamma row. The
// plain loops write the top byte 0; skipzero leaves texels of 0 alone there.
void R_TintTexels32(uint32_t* texels, int32_t count, bool skipzero);
