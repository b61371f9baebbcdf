#include "render_soft/core/r_ripple.h"

#include <cmath>
#include <numbers>

#include "world/r_leveldata.h"

fixed_t RippleTable[RIPPLE_ROWS * RIPPLE_ROWLENGTH];

// Every exact value lies at least 0.01 from a rounding boundary, so the
// double sine rounds to the same table on every machine.
void R_InitRippleEffects() {
  for (int32_t j = 0; j < RIPPLE_ROWS; j++)
    for (int32_t i = 0; i < RIPPLE_ROWLENGTH; i++) {
      const double phase = i / 128.0 + j / 32.0;
      RippleTable[j * RIPPLE_ROWLENGTH + i] =
          static_cast<fixed_t>(std::lround(std::sin(2.0 * std::numbers::pi * phase) * 262144.0));
    }
}

const fixed_t* R_CurrentRippleTable() {
  return RippleTable + RIPPLE_ROWLENGTH * (RendererLevelData.RippleRow & (RIPPLE_ROWS - 1));
}
