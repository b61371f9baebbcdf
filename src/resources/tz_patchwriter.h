// Writers of column-post pictures from the game data's picture layouts.
// Palette index 254 is the converter's transparent colour. Every writer
// answers an empty block when its input does not hold the picture it names.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint8_t TZ_TRANSPARENT = 254;
constexpr int32_t TZ_CENTREOFFSET = -255;  // left: width div 2, top: height

// Column-major pixels. Unless keep254, pixels of 254 are transparent.
std::vector<uint8_t> TZ_WritePatch(const uint8_t* pixels, int32_t width, int32_t height, int32_t topoffset,
                                   int32_t leftoffset, bool keep254);

// The same with every index kept: a pixel is drawn where `drawn` (laid out
// alike) is not 0.
std::vector<uint8_t> TZ_WriteMaskedPatch(const uint8_t* pixels, const uint8_t* drawn, int32_t width, int32_t height,
                                         int32_t topoffset, int32_t leftoffset);

// int16 width, int16 height, then the pixels row after row; offsets 0.
std::vector<uint8_t> TZ_WriteRowMajorPatch(const uint8_t* picture, int32_t size, bool keep254);

// int16 rows, int16 columns, then the pixels column after column; nothing
// transparent, centred at the bottom.
std::vector<uint8_t> TZ_WriteSkyPatch(const uint8_t* sky, int32_t size);

// Own-palette pictures (int16 width at 2, int16 height at 4, a 6-bit palette
// at 32, row-major pixels from 800) mapped onto the converter's colours.
std::vector<uint8_t> TZ_RemapPalettedPicture(const uint8_t* picture, int32_t size, bool keep254,
                                             const uint32_t* colors32);
// The same with `transparent` turned into 254 (a mapped 254 becomes 252).
std::vector<uint8_t> TZ_RemapPalettedPictureMasked(const uint8_t* picture, int32_t size, int32_t transparent,
                                                   const uint32_t* colors32);

// The own-palette layout.
constexpr int32_t TZ_OWNPALETTEOFFSET = 32;
constexpr int32_t TZ_OWNPIXELSOFFSET = 800;
