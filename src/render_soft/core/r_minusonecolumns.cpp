/*
 * Extends the filled part of a fixed row of -1 values to the screen width, capped at the row's
 * size, and writes only the columns not filled by earlier calls.
 */
#include "render_soft/core/r_minusonecolumns.h"

#include <algorithm>

#include "Base/m_defaults.h"

int16_t MinusOneColumns[MINUSONECOLUMNS];
int32_t MinusOneColumnsFilled = 0;

void R_FillMinusOneColumns() {
  const int32_t width = std::clamp(soft_screenwidth, 0, MINUSONECOLUMNS);
  if (width <= MinusOneColumnsFilled) return;
  std::fill(MinusOneColumns + MinusOneColumnsFilled, MinusOneColumns + width, int16_t{-1});
  MinusOneColumnsFilled = width;
}
