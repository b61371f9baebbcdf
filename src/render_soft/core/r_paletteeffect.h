// The palette effect the 32-bit frame imitates: a tint added to 32-bit
// texels where the 8-bit frame changes its palette.
#pragma once

#include <cstdint>

// The last palette number given to R_Set32BitPaletteEffect (0: none).
extern int32_t PaletteEffectNumber;
// The tint of that number as red x 65536 + green x 256 + blue; 0: none.
extern uint32_t PaletteEffectTint;
// Damage 1..8 reddens, bonus 9..12 yellows, 13 and above 21 are the
// radiation suit's green, 14..21 the flash's grey.
void R_Set32BitPaletteEffect(int32_t palette);
