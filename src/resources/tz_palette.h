// The game's palettes: 6-bit scaling, nearest colours, the tinted flash
// palettes, the shade maps and the colour translations built from them.
#pragma once

#include <cstdint>

constexpr int32_t TZ_PALETTESIZE = 768;
constexpr int32_t TZ_NUMPALETTES = 22;
constexpr int32_t TZ_NUMSHADES = 34;
constexpr int32_t TZ_PALETTEBLOCKSIZE = TZ_NUMPALETTES * TZ_PALETTESIZE;  // 16896
constexpr int32_t TZ_SHADEBLOCKSIZE = TZ_NUMSHADES * 256;                 // 8704

// The game palette other converters map pictures onto; the game data
// conversion replaces it with the data file's palette.
extern uint8_t TZ_GamePalette[TZ_PALETTESIZE];

// Multiplies all 768 bytes by 4 when none exceeds 63.
void TZ_ScalePalette6To8(uint8_t* palette);

// Nearest entry of entries first..last of an 8-bit RGB palette. A colour no
// entry comes nearer to than twice its own squared length gives 0.
int32_t TZ_NearestPaletteColor(int32_t red, int32_t green, int32_t blue, int32_t last, int32_t first,
                               const uint8_t* palette);

// target := each component c of source moved to c + step * (goal - c) / divisor.
void TZ_TintPalette(const uint8_t* source, uint8_t* target, int32_t targetred, int32_t divisor, int32_t step,
                    int32_t targetblue, int32_t targetgreen);

// The 22 palettes (16896 bytes) and 34 shade maps (8704 bytes) of a palette.
void TZ_BuildPalettesAndShades(const uint8_t* palette, uint8_t* palettes, uint8_t* shades);

// table[i] := the entry of the game palette nearest to colour i of `second`.
void TZ_BuildTranslation(const uint8_t* gamepalette, const uint8_t* second, uint8_t* table);

// The menu translation: 208-223 to 128-143, the rest to themselves.
void TZ_BuildMenuTranslation(uint8_t* table);
