// Nearest palette entry to a colour: a pure function, so the game-data
// converter can match colours without the 2D screens.
#pragma once

#include <cstdint>

// Among entries first..last of a 256-entry 32-bit palette (first alone when
// last < first), the one with the smallest squared distance to `colour` over
// the low three bytes (0xRRGGBB). An exact match returns at once; among equal
// distances the lowest index wins.
int32_t V_NearestColorIndex(const uint32_t* palette, uint32_t colour, int32_t first, int32_t last);

// The same, never answering `excluded`.
int32_t V_NearestColorIndexExcept(const uint32_t* palette, uint32_t colour, int32_t first, int32_t last,
                                  int32_t excluded);
