// A row of -1 per screen column: the sprite bottom clip of drawsegs that hide
// every sprite behind them.
#pragma once

#include <cstdint>

constexpr int32_t MINUSONECOLUMNS = 8192;

extern int16_t MinusOneColumns[MINUSONECOLUMNS];
// How far the row holds -1.
extern int32_t MinusOneColumnsFilled;

// Extends the -1 entries to the screen width; never shrinks.
void R_FillMinusOneColumns();
