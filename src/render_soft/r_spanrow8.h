// The row loop of every 8-bit span drawer: the frame bytes of view row y,
// columns x1..x2, coloured by the drawer's pixel one at a time and stored
// four at a time where the row allows.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render_soft/r_viewbuffer.h"

// pixel(b) gives the next column's byte and steps past it; b is the frame's
// byte there with KEEP (for pixels left as they are), else 0. Needs x1 <= x2.
template <bool KEEP, typename Pixel>
inline void R_DrawSpanRow8(int32_t y, int32_t x1, int32_t x2, Pixel&& pixel) {
  assert(x1 <= x2);
  assert(y >= 0 && static_cast<size_t>(y) < viewrowstart8.size());
  assert(x1 >= 0 && static_cast<size_t>(x2) < viewcolumnoffset.size());
  uint8_t* dest = viewrowstart8[static_cast<size_t>(y)] + viewcolumnoffset[static_cast<size_t>(x1)];
  // A group's word is put together in a register (four byte stores under a
  // word load stall) and its bytes written out: looped, they cost the
  // compiler its registers.
  const auto lane = [&](uint32_t frame, uint32_t i) {
    const uint32_t shift = std::endian::native == std::endian::little ? 8 * i : 24 - 8 * i;
    return static_cast<uint32_t>(pixel(static_cast<uint8_t>(frame >> shift))) << shift;
  };
  const auto group = [&]() {
    uint32_t frame = 0;
    if constexpr (KEEP) std::memcpy(&frame, dest, 4);
    uint32_t word = lane(frame, 0);
    word |= lane(frame, 1);
    word |= lane(frame, 2);
    word |= lane(frame, 3);
    std::memcpy(dest, &word, 4);
    dest += 4;
  };
  // n counts the pixels left minus one, so a block never reaches past x2.
  int32_t n = x2 - x1;
  for (; n >= 16; n -= 16)
    for (int32_t i = 0; i < 4; i++) group();
  for (; n >= 4; n -= 4) group();
  for (; n >= 0; n--, dest++) *dest = pixel(KEEP ? *dest : 0);
}
