// One pixel of the fade between two game screens, shared by both builds: the
// old frame darkens to grey 0x161616 while the weight falls from 65536 to
// 32768, the new one rises out of it below that.
#pragma once

#include <cstdint>

// Inline: the fade calls it for every pixel of the frame, each tic.
inline uint32_t TZ_WipeBlendPixel(uint32_t newpixel, uint32_t oldpixel, int32_t weight) {
  constexpr int32_t FULLWEIGHT = 65536;
  constexpr uint32_t MIDDLECOLOUR = 0x161616;
  const uint32_t from = weight > FULLWEIGHT / 2 ? oldpixel : newpixel;
  // The mix factor towards grey, 0 .. 65536.
  const uint32_t f = uint32_t(weight > FULLWEIGHT / 2 ? 2 * (FULLWEIGHT - weight) : 2 * weight);
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t a = (from >> shift) & 0xFF, b = (MIDDLECOLOUR >> shift) & 0xFF;
    result |= ((b * f + a * (uint32_t(FULLWEIGHT) - f)) >> 16) << shift;
  }
  return result;
}
