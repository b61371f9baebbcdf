#include "render_soft/r_interpolation.h"

// Nothing is recorded until the interpolated items exist.
void R_InitInterpolations() {}
void R_StoreInterpolationData() {}
bool R_InterpolateFrame() { return false; }
fixed_t R_InterpolationFraction() { return 0; }
void R_RestoreInterpolationData() {}
void R_ResetInterpolation() {}
void R_ShutDownInterpolation() {}
