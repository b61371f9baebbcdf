/*
 * Converts 0x00RRGGBB colours to and from the pixel values of each depth and supplies the default
 * 256-colour palette. The 8-bit path depends on two tables agreeing: MakeColourCube yields indices
 * into the 6 x 6 x 6 block that MakeDefaultPalette places at entry 40. Both tables are built on
 * first use and kept.
 */
#include "resources/t_colors.h"

#include <array>

namespace {

constexpr uint32_t kBaseColours[16] = {0x000000, 0x000070, 0x007000, 0x007070, 0x700000, 0x700070,
                                       0x704800, 0xC4C4C4, 0x343434, 0x0000FC, 0x24FC24, 0x00FCFC,
                                       0xFC1414, 0xB000FC, 0xFCFC24, 0xFCFCFC};

std::array<uint32_t, 256> MakeDefaultPalette() {
  std::array<uint32_t, 256> p{};
  for (int i = 0; i < 16; i++) p[i] = kBaseColours[i];
  // Channel steps of 51 run from 0 to 255, and the last index is 40 + 180 + 30 + 5 = 255. Entries
  // 16 to 39 stay black.
  for (uint32_t b = 0; b < 6; b++)
    for (uint32_t g = 0; g < 6; g++)
      for (uint32_t r = 0; r < 6; r++) p[40 + 36 * b + 6 * g + r] = (51 * r) << 16 | (51 * g) << 8 | 51 * b;
  return p;
}

// Entry (r4 << 8) + (g4 << 4) + b4 for the top nibbles of a colour.
std::array<uint8_t, 4096> MakeColourCube() {
  std::array<uint8_t, 4096> cube{};
  for (int r = 0; r < 16; r++)
    for (int g = 0; g < 16; g++)
      for (int b = 0; b < 16; b++) {
        // The divisor is just under 8/3, so nibble 8 gives 3 and not 2; nibble 15 gives 5, the top
        // step.
        const int rc = static_cast<int>(r / 2.66666666);
        const int gc = static_cast<int>(g / 2.66666666);
        const int bc = static_cast<int>(b / 2.66666666);
        cube[(r << 8) + (g << 4) + b] = static_cast<uint8_t>(40 + 36 * bc + 6 * gc + rc);
      }
  return cube;
}

}  // namespace

uint32_t T_ColorTo32(uint32_t colour) { return colour & 0x00FFFFFF; }

uint32_t T_ColorTo15(uint32_t colour) {
  return ((colour >> 3) & 31) | ((colour >> 11) & 31) << 5 | ((colour >> 19) & 31) << 10 |
         ((colour >> 24) & 1) << 15;
}

// For 0xFF8000 the nibbles 15, 8, 0 become steps 5, 3, 0, so the entry is 40 + 18 + 5 = 63.
uint32_t T_ColorTo8(uint32_t colour) {
  static const std::array<uint8_t, 4096> cube = MakeColourCube();
  return cube[((colour >> 20) & 15) << 8 | ((colour >> 12) & 15) << 4 | ((colour >> 4) & 15)];
}

uint32_t T_Color15To32(uint32_t pixel) {
  return ((pixel >> 10) & 31) << 19 | ((pixel >> 5) & 31) << 11 | (pixel & 31) << 3;
}

uint32_t T_ColorAdd(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // Summed channel by channel so that a carry cannot spill into the next: 0x80 + 0x90 is 0x110
    // and becomes 0xFF.
    const uint32_t sum = ((a >> shift) & 255) + ((b >> shift) & 255);
    out |= (sum > 255 ? 255 : sum) << shift;
  }
  return out;
}

const uint32_t* T_DefaultPalette() {
  static const std::array<uint32_t, 256> palette = MakeDefaultPalette();
  return palette.data();
}
