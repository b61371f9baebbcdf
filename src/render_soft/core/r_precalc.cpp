/*
 * Fills the lookup tables that the 32-bit drawers index. R_InitPrecalc must run before
 * R_GetColorFactorTables, which otherwise stops with an error. Only the light factor tables live
 * on the heap, so R_ShutDownPrecalc frees those alone and the fixed arrays keep their values; a
 * later R_InitPrecalc allocates and fills again.
 */
#include "render_soft/core/r_precalc.h"

#include <algorithm>

#include "Base/i_error.h"

TColorFactorLevel* ColorFactorTables = nullptr;
uint32_t ReplicatedByte32[256];
uint16_t ReplicatedByte16[256];
uint32_t GreyRamp32[768];
uint8_t HalfByteTable[512];

void R_InitPrecalc() {
  if (!ColorFactorTables) ColorFactorTables = new TColorFactorLevel[256];
  for (int32_t level = 0; level < 256; level++) {
    TColorFactorLevel& t = ColorFactorTables[level];
    for (int32_t c = 0; c < 256; c++) {
      // Dividing by 256 rather than 255 loses a little: level 255 turns channel 255 into 254.
      const int32_t scaled = (level * c) >> 8;
      t.blue[c] = scaled;
      t.green[c] = scaled << 8;
      t.red[c] = scaled << 16;
    }
  }
  for (uint32_t v = 0; v < 256; v++) {
    ReplicatedByte32[v] = v * 0x01010101u;
    ReplicatedByte16[v] = static_cast<uint16_t>(v * 0x0101u);
  }
  // Six steps of the sum darken the grey by one: j = 0 gives 255, j = 767 gives 255 - 127 = 128.
  for (uint32_t j = 0; j < 768; j++) GreyRamp32[j] = (255u - j / 6) * 0x010101u;
  for (int32_t j = 0; j < 512; j++) HalfByteTable[j] = static_cast<uint8_t>(j >> 1);
}

void R_ShutDownPrecalc() {
  delete[] ColorFactorTables;
  ColorFactorTables = nullptr;
}

void R_GetColorFactorTables(int32_t factor, const int32_t*& blue, const int32_t*& green, const int32_t*& red) {
  if (!ColorFactorTables) I_Error("R_GetColorFactorTables(): The light factor tables are not built");
  const uint32_t level = std::min<uint32_t>(static_cast<uint32_t>(factor) >> 8, 255u);
  const TColorFactorLevel& t = ColorFactorTables[level];
  blue = t.blue;
  green = t.green;
  red = t.red;
}
