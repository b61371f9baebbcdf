// The wide column drawers: each texel of the run fills col_width pixels of
// its row from col_x rightwards; texel rows wrap at 128.
#pragma once

// col_colormap[texel] (slot name R_DrawWideColumn8).
void R_DrawWideColumnPlain8();
// col_colormap[col_translation[texel]] (slot name R_DrawWideTranslatedColumn8).
void R_DrawWideColumnTranslated8();
// Palette32[texel] lit by col_light32 (slot name R_DrawWideColumn32).
void R_DrawWideColumnPlain32();
// col_colormap32[col_translation[texel]], all 32 bits (slot name
// R_DrawWideTranslatedColumn32).
void R_DrawWideColumnTranslated32();
