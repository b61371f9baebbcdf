#include "render_soft/core/r_paletteeffect.h"

int32_t PaletteEffectNumber = 0;

void R_Set32BitPaletteEffect(int32_t palette) { PaletteEffectNumber = palette; }
