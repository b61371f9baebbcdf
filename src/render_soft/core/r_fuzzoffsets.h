// The fuzz (shadow) cycle: which neighbour row each fuzz pixel copies, and
// the same as offsets in pixels of the current frame width.
#pragma once

#include <cstdint>

constexpr int32_t FUZZTABLE = 50;

// +1 the row below, -1 the row above.
extern const int32_t FuzzRowOffsets[FUZZTABLE];
// FuzzRowOffsets times the frame width.
extern int32_t FuzzPixelOffsets[FUZZTABLE];

// Rebuilds FuzzPixelOffsets for the frame width (ScreenWidth).
void R_InitFuzzOffsets();
