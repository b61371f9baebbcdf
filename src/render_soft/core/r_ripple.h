// The liquid-flat ripple table: 32 rows of 128 16.16 offsets, a sine wave of
// four texels either way, each row the wave a 32nd of a period on. The world
// picks a row each tic (RendererLevelData.RippleRow); both programs build it.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

constexpr int32_t RIPPLE_ROWS = 32;
constexpr int32_t RIPPLE_ROWLENGTH = 128;

// Entry [128 j + i] = round(sin(2 pi (i / 128 + j / 32)) x 262144).
extern fixed_t RippleTable[RIPPLE_ROWS * RIPPLE_ROWLENGTH];

void R_InitRippleEffects();
// The 128 offsets of the current tic's row.
const fixed_t* R_CurrentRippleTable();
