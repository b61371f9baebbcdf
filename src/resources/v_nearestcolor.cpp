/*
 * Finds the palette entry closest to a colour by a linear search. The plain form is the excluding
 * one given -1, an index the loop never reaches.
 */
#include "resources/v_nearestcolor.h"

#include <algorithm>

namespace {

// Only the low three bytes count: 0xFF102030 against 0x112233 gives 1 + 4 + 9 = 14.
int64_t ColourDistance(uint32_t a, uint32_t b) {
  int64_t dr = static_cast<int64_t>((a >> 16) & 0xFF) - static_cast<int64_t>((b >> 16) & 0xFF);
  int64_t dg = static_cast<int64_t>((a >> 8) & 0xFF) - static_cast<int64_t>((b >> 8) & 0xFF);
  int64_t db = static_cast<int64_t>(a & 0xFF) - static_cast<int64_t>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

int32_t V_NearestColorIndexExcept(const uint32_t* palette, uint32_t colour, int32_t first, int32_t last,
                                  int32_t excluded) {
  // Clamping keeps reads inside the 256 entries, so 300..400 becomes 255..255 and answers 255.
  first = std::clamp(first, 0, 255);
  last = std::clamp(last, 0, 255);
  if (last < first) return first;
  int32_t best = -1;
  int64_t bestdistance = 0;
  for (int32_t i = first; i <= last; i++) {
    if (i == excluded) continue;
    int64_t d = ColourDistance(palette[i], colour);
    if (d == 0) return i;
    if (best < 0 || d < bestdistance) {
      best = i;
      bestdistance = d;
    }
  }
  return best < 0 ? first : best;
}

int32_t V_NearestColorIndex(const uint32_t* palette, uint32_t colour, int32_t first, int32_t last) {
  return V_NearestColorIndexExcept(palette, colour, first, last, -1);
}
