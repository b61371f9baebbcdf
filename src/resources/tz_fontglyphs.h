// Colouring an intensity atlas with one colour of the game palette, and the
// width rule of the large font's glyphs.
#pragma once

#include <cstdint>

// Each pixel of intensity I > 0 becomes the palette entry (0-253) nearest to
// round(N + I x channel / 256) per channel, clamped to 0-255, where N is
// noise[i] for pixels of intensity 255 (0 without noise); intensity 0 and a
// nearest entry that is black become 254, transparent.
void TZ_ColorAtlas(const uint8_t* intensity, int32_t count, uint32_t red, uint32_t green, uint32_t blue,
                   const uint32_t* colors32, const double* noise, uint8_t* out);

// The columns an 18 x 21 column-major glyph of the large font keeps: up to
// its last opaque (not 254) pixel, all 18 when that lies in column 16 or 17,
// 1 when there is none.
int32_t TZ_BigFontGlyphWidth(const uint8_t* glyph);
