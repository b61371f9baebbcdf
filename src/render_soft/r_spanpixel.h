// What every span drawer does to one pixel before it colours it: the texel
// of the texture coordinates u, v on a flat of side 2^SHIFT, moved by the
// ripple row on liquid flats, and the range z-buffer's depth test.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_zbuffer.h"

// Liquid flats move the row by the ripple at the whole column and the column
// by the ripple at the whole row, both from the unmoved u and v; the ripple
// repeats every 128 texels whatever the side. Adds wrap, shifts are logical.
template <int32_t SHIFT, bool RIPPLE>
inline uint32_t R_SpanTexelIndex(uint32_t u, uint32_t v, const fixed_t* ripple) {
  constexpr uint32_t MASK = (1u << SHIFT) - 1;
  if constexpr (RIPPLE) {
    const uint32_t a = static_cast<uint32_t>(ripple[(u >> 16) & 127]);
    const uint32_t b = static_cast<uint32_t>(ripple[(v >> 16) & 127]);
    v += a;
    u += b;
  }
  return ((v >> (16 - SHIFT)) & (MASK << SHIFT)) | ((u >> 16) & MASK);
}

// Whether the span pixel at view (x, y) shows: only where every wall column
// recorded there is farther (unsigned) than the span; depth 0 never shows.
template <bool DEPTHTEST>
inline bool R_SpanPixelShows(int32_t x, int32_t y, uint32_t depth) {
  if constexpr (DEPTHTEST) return R_ZBufferColumnLookup(x, y)->depth < depth;
  return true;
}

// The loop of a flat size code: 0..4 for sides 64..1024, any other 2048.
inline uint32_t R_FlatSizeLoop(uint32_t code) { return code < 5 ? code : 5; }
