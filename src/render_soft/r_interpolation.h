// Frame interpolation: positions between the last two tics for the frames
// drawn while the tic loop waits.
#pragma once

#include "Base/d_types.h"

// The interpolated items; none until they exist.
void R_InitInterpolations();
// Records the values of the current tic.
void R_StoreInterpolationData();
// Writes interpolated values into the world; false (nothing written) while
// there is no usable fraction, which is always until interpolation exists.
bool R_InterpolateFrame();
// How far the frame lies between the last two tics (16.16); 0 until
// interpolation exists.
fixed_t R_InterpolationFraction();
// Writes the true values back.
void R_RestoreInterpolationData();
// Forgets what the last wait accumulated.
void R_ResetInterpolation();

// Frees the items and empties both lists (a new game).
void R_ShutDownInterpolation();
