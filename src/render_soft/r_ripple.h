// The liquid-flat ripple table; all zero until liquid flats ripple.
#pragma once

#include "Base/d_types.h"

void R_InitRippleEffects();
// 128 16.16 offsets of the current tic.
const fixed_t* R_CurrentRippleTable();
