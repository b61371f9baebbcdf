/*
 * Builds the gamma curves at compile time from a few points per row and holds the storage of the
 * shared palettes. V_GammaRow picks the curve that palette colours are sent through.
 */
#include "Base/v_palettes.h"

#include <array>

#include "Base/m_defaults.h"

namespace {

// The points every curve passes through; between them it runs straight.
constexpr int32_t NUMGAMMAPOINTS = 10;
// Inputs must rise strictly, as their differences are divisors, and must run from 0 to 255 to fill
// every entry.
constexpr int32_t GAMMAINPUTS[NUMGAMMAPOINTS] = {0, 1, 2, 3, 15, 31, 63, 127, 191, 255};
constexpr uint8_t GAMMAPOINTS[NUMGAMMAROWS][NUMGAMMAPOINTS] = {
    {1, 2, 3, 4, 16, 32, 64, 128, 191, 255},
    {2, 4, 5, 7, 23, 41, 76, 139, 198, 255},
    {4, 7, 9, 11, 32, 54, 90, 152, 206, 255},
    {8, 12, 16, 19, 45, 70, 107, 165, 213, 255},
    {16, 23, 28, 32, 64, 90, 128, 180, 221, 255},
};

// Rounded linear interpolation is monotone, so each row stays non-decreasing.
constexpr TGammaTable BuildGammaTable() {
  TGammaTable table{};
  for (int32_t row = 0; row < NUMGAMMAROWS; row++) {
    for (int32_t p = 0; p + 1 < NUMGAMMAPOINTS; p++) {
      // Half the divisor is added to round: in row 1, input 5 lies between (3, 7) and (15, 23),
      // giving 7 + (16 * 2 + 6) / 12 = 10. Neighbouring segments write the same value at their
      // shared point.
      const int32_t x0 = GAMMAINPUTS[p], x1 = GAMMAINPUTS[p + 1];
      const int32_t y0 = GAMMAPOINTS[row][p], y1 = GAMMAPOINTS[row][p + 1];
      for (int32_t x = x0; x <= x1; x++)
        table[row][x] = static_cast<uint8_t>(y0 + ((y1 - y0) * (x - x0) + (x1 - x0) / 2) / (x1 - x0));
    }
  }
  return table;
}

}  // namespace

constinit const TGammaTable GammaTable = BuildGammaTable();

uint32_t Palette32[256];
uint32_t ScreenPalette32[256];
uint32_t TranslatedPalette32[256];
uint32_t* PlainPalette32 = nullptr;

const uint8_t* V_GammaRow() {
  int32_t row = usegamma;
  if (row < 0) row = 0;
  if (row >= NUMGAMMAROWS) row = NUMGAMMAROWS - 1;
  return GammaTable[row].data();
}
