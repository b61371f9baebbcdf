// Pictures built into the converter: the glyph atlases of the large and the
// fixed-pitch fonts, the gear sprite and the empty sprite. The atlases and
// the gear are 8-bit intensities (0 none, 255 full), made by
// tools/make_font_atlases.py and compiled in from src/resources/data/.
#pragma once

#include <cstdint>

// 18 columns of 1984 rows, column-major (y + 1984 x); glyph c (from 1) is
// rows 21 c - 17 to 21 c + 3.
constexpr int32_t TZ_BIGFONTWIDTH = 18;
constexpr int32_t TZ_BIGFONTHEIGHT = 1984;
extern const uint8_t TZ_BigFontAtlas[TZ_BIGFONTWIDTH * TZ_BIGFONTHEIGHT];

// 256 x 256, column-major (y + 256 x); code e has the 16 x 16 cell at
// (16 (e mod 16), 16 (e div 16)).
constexpr int32_t TZ_DOSFONTSIDE = 256;
extern const uint8_t TZ_DOSFontAtlas[TZ_DOSFONTSIDE * TZ_DOSFONTSIDE];

// 128 x 128, row-major (128 y + x); code e has the 8 x 8 cell number e - 1,
// sixteen to a row.
constexpr int32_t TZ_DOSSMALLFONTSIDE = 128;
extern const uint8_t TZ_DOSSmallFontAtlas[TZ_DOSSMALLFONTSIDE * TZ_DOSSMALLFONTSIDE];

// 64 x 64, column-major; "GEAR1A0".
constexpr int32_t TZ_GEARSIDE = 64;
extern const uint8_t TZ_GearSprite[TZ_GEARSIDE * TZ_GEARSIDE];

// A 16 x 16 column-post picture with offsets 8 and 8 whose every column is
// the single end byte 255.
constexpr int32_t TZ_EMPTYSPRITESIZE = 88;
extern const uint8_t TZ_EmptySprite[TZ_EMPTYSPRITESIZE];
