// The fuzz drawers: each pixel of the run becomes the darkened copy (colormap
// 6, or three quarters in 32 bits) of its neighbour one row up or down, as
// the shared cycle says; or, darkening in 32 bits, seven eighths of itself.
#pragma once

#include <cstdint>

// Position in the cycle, 0..49; every fuzz pixel advances it and it lives
// across columns and frames.
extern int32_t FuzzPosition;

// One column (slot name R_DrawFuzzColumn8). A run from row 0 starts at row 1
// and one ending on the last view row ends a row earlier; both limits are
// written back into the column state.
void R_DrawColumnFuzz8();
// col_width columns from col_x (slot name R_DrawWideFuzzColumn8).
void R_DrawWideColumnFuzz8();
// The 32-bit forms, with the same row limits (slot names R_DrawFuzzColumn32,
// R_DrawWideFuzzColumn32, R_DrawDarkenColumn32, R_DrawWideDarkenColumn32);
// the darken forms leave the cycle.
void R_DrawColumnFuzzClassic32();
void R_DrawWideColumnFuzzClassic32();
void R_DrawColumnFuzzDarken32();
void R_DrawWideColumnFuzzDarken32();
// Tests only: the cycle from its start.
void R_ResetFuzzPosition();
