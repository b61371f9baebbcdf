// The colour conversions of the picture depths, the default palette and the
// colour cube that maps true colours into it.
#pragma once

#include <cstdint>

// Turns a 0x00RRGGBB colour into a pixel value of one depth.
using TColorConverter = uint32_t (*)(uint32_t colour);

// The colour without its top byte (4 bytes per pixel).
// Three 8-bit channels as 0x00RRGGBB.
constexpr uint32_t T_PackRGB(uint32_t red, uint32_t green, uint32_t blue) { return red << 16 | green << 8 | blue; }

uint32_t T_ColorTo32(uint32_t colour);
// 5-5-5 with red at bit 10, green at 5, blue at 0; bit 15 is the colour's bit 24.
uint32_t T_ColorTo15(uint32_t colour);
// The default palette's colour-cube entry nearest the colour (1 byte per pixel).
uint32_t T_ColorTo8(uint32_t colour);
// A 5-5-5 pixel back to 0x00RRGGBB; each channel's low three bits are 0, as
// in palettes taken from 5-bit colour maps. Bit 15 is dropped.
uint32_t T_Color15To32(uint32_t pixel);

// Per channel a + b, at most 255, over the low three bytes; top byte 0.
uint32_t T_ColorAdd(uint32_t a, uint32_t b);
// Per channel (dest x factor + source x (65535 - factor)) shr 16 over the low
// three bytes, factor 0..65535 (the weight of dest); top byte 0.
inline uint32_t T_ColorMix(uint32_t source, uint32_t dest, uint32_t factor) {
  const uint32_t rest = 65535 - factor;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((dest >> shift) & 255) * factor + ((source >> shift) & 255) * rest) >> 16) << shift;
  return out;
}
// Per channel (a + b) shr 1 over the low three bytes; top byte 0.
inline uint32_t T_ColorAverage(uint32_t a, uint32_t b) {
  return ((a & 0xFEFEFEu) >> 1) + ((b & 0xFEFEFEu) >> 1) + (a & b & 0x010101u);
}

// 256 colours: sixteen base colours, then black, then a 6x6x6 cube from 40.
const uint32_t* T_DefaultPalette();
