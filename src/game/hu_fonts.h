// The HUD fonts, cached for the program's life, and the US keyboard's SHIFT
// table that the chat line and the console share.
#pragma once

#include <array>
#include <cstdint>

#include "game/hu_lib.h"

constexpr int32_t HU_FONTSTART = 33;
constexpr int32_t HU_FONTSIZE = 90;  // FNTA: codes 33 to 122
constexpr int32_t HU_BIGFONTSIZE = 96;  // BIGFA..BIGFC and DOSSB: 33 to 128

// The small font (HUD widgets, overlay, menus) and the console's font.
extern hufont_t hu_font;
extern hufont_t hu_dosfont;
// The big menu font's glyph sets A, B and C.
extern hufont_t hu_bigfont[3];

extern std::array<uint8_t, 128> shiftxform;
// The code typed with SHIFT; codes from 128 on stay themselves.
int32_t HU_ShiftChar(int32_t code);

// Loads every font; a glyph without a lump (or with a broken one) is
// "TNT1A0", whose absence is fatal.
void HU_LoadFonts();
void HU_InitShiftTable();
