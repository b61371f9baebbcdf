// The 32-bit palettes and the gamma table, shared by the video output (which
// owns ScreenPalette32) and the 2D layer (which owns the others). Colours are
// 0xAARRGGBB words; where the alpha byte matters it is said beside the name.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t NUMGAMMAROWS = 5;

// Five non-decreasing curves of 256 entries ending at 255, row chosen by the
// setting usegamma (0 nearly linear, 4 the brightest).
using TGammaTable = std::array<std::array<uint8_t, 256>, NUMGAMMAROWS>;
extern const TGammaTable GammaTable;

// The gamma row usegamma picks, its value clamped to 0..4.
const uint8_t* V_GammaRow();

// The current palette after gamma, alpha 0xFF on every entry except entry 0,
// whose alpha is 0 (the transparent colour): 8-bit pictures drawn into the
// 32-bit screen go through it.
extern uint32_t Palette32[256];

// The current palette after gamma as the video output shows it: 0x00RRGGBB,
// no alpha on any entry. 8-bit frames are presented through it.
extern uint32_t ScreenPalette32[256];

// The current palette seen through the renderer's current colour translation:
// alpha 0xFF except entry 0 while a translation is active, no alpha at all
// (a copy of ScreenPalette32) while none is.
extern uint32_t TranslatedPalette32[256];

// The first palette of the PALETTE lump without gamma, 0x00RRGGBB, no alpha;
// made once by V_InitPalette32Plain (null before).
extern uint32_t* PlainPalette32;

// 0x00RRGGBB of palette entry `index` (three bytes r, g, b) through `gamma`
// (null: no gamma).
inline uint32_t V_PaletteColour(const uint8_t* palette, int32_t index, const uint8_t* gamma) {
  const uint8_t* rgb = palette + index * 3;
  if (!gamma)
    return (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
  return (uint32_t(gamma[rgb[0]]) << 16) | (uint32_t(gamma[rgb[1]]) << 8) | gamma[rgb[2]];
}
