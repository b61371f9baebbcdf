// The 32-bit light factor tables: a lit texel is the sum of three lookups,
// one per channel, each already shifted into its place; and the small tables
// the 32-bit drawers read beside them. Shared by both programs.
#pragma once

#include <cstdint>

// Per light level 0..255 the blue, green and red tables: blue[c] =
// (level x c) >> 8, green that << 8, red that << 16. Null until
// R_InitPrecalc.
struct TColorFactorLevel {
  int32_t blue[256];
  int32_t green[256];
  int32_t red[256];
};
extern TColorFactorLevel* ColorFactorTables;

// v x 0x01010101 and v x 0x0101.
extern uint32_t ReplicatedByte32[256];
extern uint16_t ReplicatedByte16[256];
// By the sum of a colour's three channels: the inverse grey 255 - sum / 6 in
// each channel.
extern uint32_t GreyRamp32[768];
// j >> 1.
extern uint8_t HalfByteTable[512];

void R_InitPrecalc();
void R_ShutDownPrecalc();
// The three tables of a 16.16 light factor: level factor >> 8 read unsigned
// and capped at 255, so 1.0 and above and every negative factor take 255.
void R_GetColorFactorTables(int32_t factor, const int32_t*& blue, const int32_t*& green, const int32_t*& red);

// The level of those tables for a factor.
inline uint32_t R_ColorFactorLevel(int32_t factor) {
  const uint32_t level = static_cast<uint32_t>(factor) >> 8;
  return level < 255u ? level : 255u;
}
// The sum of the three lookups at that level, by two multiplies: blue and
// red products stay below 2^16 each, so they share one word without carry.
inline uint32_t R_LitColour32(uint32_t t, uint32_t level) {
  const uint32_t redblue = (((t & 0x00FF00FFu) * level) >> 8) & 0x00FF00FFu;
  const uint32_t green = (((t & 0x0000FF00u) * level) >> 8) & 0x0000FF00u;
  return redblue | green;
}
