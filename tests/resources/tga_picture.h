// A 24-bit TGA picture made from a colour function.
#pragma once

#include <cstdint>
#include <string>

#include "picture_fixtures.h"

namespace picfix {

// Bottom-up rows, pixel (x, y) = colour(x, y) (0xRRGGBB).
inline std::string TgaPicture(int32_t width, int32_t height, uint32_t (*colour)(int32_t, int32_t)) {
  TTgaLayout layout;
  layout.width = static_cast<uint16_t>(width);
  layout.height = static_cast<uint16_t>(height);
  for (int32_t y = height - 1; y >= 0; y--)
    for (int32_t x = 0; x < width; x++) {
      const uint32_t c = colour(x, y);
      layout.pixels += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
    }
  return TgaBytes(layout);
}

}  // namespace picfix
