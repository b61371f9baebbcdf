// The start-up window's built-in font (made by tools/make_startup_font.py from
// a public-domain bitmap font): ASCII 32 to 126, 8 by 16 pixels, one byte a
// row with the leftmost pixel in bit 7.
#pragma once

#include <cstdint>

constexpr int STARTUPFONT_FIRST = 32;
constexpr int STARTUPFONT_LAST = 126;
constexpr int STARTUPFONT_WIDTH = 8;
constexpr int STARTUPFONT_HEIGHT = 16;

extern const uint8_t StartUpFont8x16[(STARTUPFONT_LAST - STARTUPFONT_FIRST + 1) * STARTUPFONT_HEIGHT];

// The glyph's 16 rows; characters outside the font draw as '?'.
const uint8_t* I_StartUpFontGlyph(char c);
