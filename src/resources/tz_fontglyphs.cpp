/*
 * Turns glyph intensities into palette indices and measures how many columns a coloured glyph
 * needs. The width rule looks for 254, so it must run on coloured pixels, not on intensities.
 */
#include "resources/tz_fontglyphs.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "resources/t_colors.h"
#include "resources/tz_patchwriter.h"
#include "resources/v_nearestcolor.h"

namespace {

uint32_t Channel(double noise, int32_t intensity, uint32_t channel) {
  // Dividing by 256 keeps full intensity just under the channel: 255 * 255 / 256 rounds to 254.
  const double value = std::nearbyint(noise + intensity * static_cast<double>(channel) / 256);
  return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

void TZ_ColorAtlas(const uint8_t* intensity, int32_t count, uint32_t red, uint32_t green, uint32_t blue,
                   const uint32_t* colors32, const double* noise, uint8_t* out) {
  // An atlas has few distinct colours: each is matched once.
  std::unordered_map<uint32_t, uint8_t> matched;
  for (int32_t i = 0; i < count; i++) {
    const int32_t level = intensity[i];
    if (level == 0) {
      out[i] = TZ_TRANSPARENT;
      continue;
    }
    const double n = noise != nullptr && level == 255 ? noise[i] : 0.0;
    const uint32_t colour = T_PackRGB(Channel(n, level, red), Channel(n, level, green), Channel(n, level, blue));
    auto [it, added] = matched.try_emplace(colour, TZ_TRANSPARENT);
    if (added) {
      const int32_t index = V_NearestColorIndex(colors32, colour, 0, 253);
      // A black match is cached as transparent too; the mask ignores the top byte of the palette
      // entry.
      it->second = (colors32[index] & 0xFFFFFFu) == 0 ? TZ_TRANSPARENT : static_cast<uint8_t>(index);
    }
    out[i] = it->second;
  }
}

int32_t TZ_BigFontGlyphWidth(const uint8_t* glyph) {
  constexpr int32_t width = 18, height = 21;
  int32_t last = 0;
  for (int32_t i = width * height - 1; i >= 0; i--)
    if (glyph[i] != TZ_TRANSPARENT) {
      last = i;
      break;
    }
  // Index 336 = 16 * 21 opens column 16. A last pixel at 335 keeps 16 columns, one at 100 keeps
  // 100 / 21 + 1 = 5.
  return last > 335 ? width : last / height + 1;
}
