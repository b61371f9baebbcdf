// The light halo column drawers of the 32-bit frame: each pixel of the
// column is multiplied by a 16.16 factor of col_source32 (256 factors, index
// wrapping), in all three channels (white) or in the colour's own ones.
#pragma once

void R_DrawLightColumn32_White();
void R_DrawLightColumn32_Red();
void R_DrawLightColumn32_Green();
void R_DrawLightColumn32_Blue();
void R_DrawLightColumn32_Yellow();

// The same over col_width adjacent columns.
void R_DrawWideColumnLightWhite32();
void R_DrawWideColumnLightRed32();
void R_DrawWideColumnLightGreen32();
void R_DrawWideColumnLightBlue32();
void R_DrawWideColumnLightYellow32();
