// The 8-bit fuzz drawers: each pixel of the run becomes the darkened copy
// (colormap 6) of its neighbour one row up or down, as the shared cycle says.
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
// Tests only: the cycle from its start.
void R_ResetFuzzPosition();
