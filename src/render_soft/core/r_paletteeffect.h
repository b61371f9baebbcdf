// The palette effect the 32-bit frame imitates.
#pragma once

#include <cstdint>

// The last palette number given to R_Set32BitPaletteEffect (0: none).
extern int32_t PaletteEffectNumber;
// Only remembers the number; the 32-bit tint does not exist yet.
void R_Set32BitPaletteEffect(int32_t palette);
