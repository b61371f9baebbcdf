#include "render_soft/core/r_wallcache32.h"

int32_t WallColumnPaletteFraction = 0;
int32_t WallColumnHiresFraction = 0;

void R_GetWallColumn32(int32_t, int32_t) {}

void R_PrecacheWallTexture32(int32_t) {}
