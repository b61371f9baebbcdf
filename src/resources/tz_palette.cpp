/*
 * Derives the tinted palettes, shade maps and colour translations from 768-byte RGB palettes,
 * writing into buffers the caller has sized. The tables hold palette indexes chosen by
 * TZ_NearestPaletteColor, except the menu translation and the last shade map, so its tie and
 * fallback rules shape them. Six-bit palettes need TZ_ScalePalette6To8 before the builders run.
 */
#include "resources/tz_palette.h"

#include <cmath>
#include <cstring>

uint8_t TZ_GamePalette[TZ_PALETTESIZE] = {};

void TZ_ScalePalette6To8(uint8_t* palette) {
  // Checked in full before anything is changed, so a palette with one byte over 63 is left whole.
  // The top value 63 becomes 252, not 255.
  for (int32_t i = 0; i < TZ_PALETTESIZE; i++)
    if (palette[i] > 63) return;
  for (int32_t i = 0; i < TZ_PALETTESIZE; i++) palette[i] = static_cast<uint8_t>(palette[i] * 4);
}

int32_t TZ_NearestPaletteColor(int32_t red, int32_t green, int32_t blue, int32_t last, int32_t first,
                               const uint8_t* palette) {
  // For (10, 0, 0) the bound is 200: black at distance 100 qualifies, (0, 20, 0) at 500 does not.
  // The fallback is 0 even when first is higher.
  int64_t best = 2 * (static_cast<int64_t>(red) * red + static_cast<int64_t>(green) * green +
                      static_cast<int64_t>(blue) * blue);
  int32_t result = 0;
  for (int32_t i = first; i <= last; i++) {
    const int64_t dr = red - palette[3 * i];
    const int64_t dg = green - palette[3 * i + 1];
    const int64_t db = blue - palette[3 * i + 2];
    const int64_t distance = dr * dr + dg * dg + db * db;
    if (distance == 0) return i;
    // Strictly less, so the lowest index wins a tie.
    if (distance < best) {
      best = distance;
      result = i;
    }
  }
  return result;
}

void TZ_TintPalette(const uint8_t* source, uint8_t* target, int32_t targetred, int32_t divisor, int32_t step,
                    int32_t targetblue, int32_t targetgreen) {
  // The parameters come as red, blue, green; the palette bytes run red, green, blue.
  const int32_t goal[3] = {targetred, targetgreen, targetblue};
  for (int32_t i = 0; i < TZ_PALETTESIZE; i++) {
    const int32_t c = source[i];
    // Multiplying first keeps precision, and the division truncates: 100 towards 255 at step 1 of
    // 9 gives 100 + 155 / 9 = 117.
    target[i] = static_cast<uint8_t>(c + step * (goal[i % 3] - c) / divisor);
  }
}

void TZ_BuildPalettesAndShades(const uint8_t* palette, uint8_t* palettes, uint8_t* shades) {
  // Palette 0 is the plain copy, 1-8 go towards red, 9-12 towards (215, 186, 69), 13 towards green
  // and 14-21 towards white.
  std::memcpy(palettes, palette, TZ_PALETTESIZE);
  for (int32_t i = 1; i <= 8; i++)
    TZ_TintPalette(palette, palettes + i * TZ_PALETTESIZE, 255, 9, i, 0, 0);
  for (int32_t j = 1; j <= 4; j++)
    TZ_TintPalette(palette, palettes + (8 + j) * TZ_PALETTESIZE, 215, 8, j, 69, 186);
  // A green goal of 256 lifts a component of 0 to exactly 32.
  TZ_TintPalette(palette, palettes + 13 * TZ_PALETTESIZE, 0, 8, 1, 0, 256);
  for (int32_t j = 1; j <= 8; j++)
    TZ_TintPalette(palette, palettes + (13 + j) * TZ_PALETTESIZE, 255, 9, j, 255, 255);

  // Map i scales by (32 - i) / 32, rounded: a component of 200 stays 200 in map 0 and is 6 in map
  // 31.
  for (int32_t i = 0; i < 32; i++) {
    uint8_t* map = shades + 256 * i;
    for (int32_t c = 0; c < 256; c++) {
      const int32_t r = ((32 - i) * palette[3 * c] + 16) >> 5;
      const int32_t g = ((32 - i) * palette[3 * c + 1] + 16) >> 5;
      const int32_t b = ((32 - i) * palette[3 * c + 2] + 16) >> 5;
      map[c] = static_cast<uint8_t>(TZ_NearestPaletteColor(r, g, b, 255, 0, palette));
    }
  }
  // Map 32 is an inverted grey: black looks for level 255, white for level 1.
  uint8_t* inverted = shades + 256 * 32;
  for (int32_t c = 0; c < 256; c++) {
    const double grey = 0.299 * palette[3 * c] / 256 + 0.587 * palette[3 * c + 1] / 256 +
                        0.114 * palette[3 * c + 2] / 256;
    // Half to even, as the data's own tools rounded.
    const int32_t level = static_cast<int32_t>(std::nearbyint((1 - grey) * 255));
    inverted[c] = static_cast<uint8_t>(TZ_NearestPaletteColor(level, level, level, 255, 0, palette));
  }
  std::memset(shades + 256 * 33, 0, 256);
}

void TZ_BuildTranslation(const uint8_t* gamepalette, const uint8_t* second, uint8_t* table) {
  for (int32_t i = 0; i < 256; i++)
    table[i] = static_cast<uint8_t>(
        TZ_NearestPaletteColor(second[3 * i], second[3 * i + 1], second[3 * i + 2], 255, 0, gamepalette));
}

void TZ_BuildMenuTranslation(uint8_t* table) {
  for (int32_t i = 0; i < 256; i++) table[i] = static_cast<uint8_t>(i >= 208 && i <= 223 ? i - 80 : i);
}
