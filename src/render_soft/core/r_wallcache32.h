// The 32-bit wall column cache. Nothing yet: the 32-bit drawers come later.
#pragma once

#include <cstdint>

// The column-mix fractions of the next request, in eighths of a column.
extern int32_t WallColumnPaletteFraction;
extern int32_t WallColumnHiresFraction;

// Sets the 32-bit column source for a texture column.
void R_GetWallColumn32(int32_t texture, int32_t column);
// Builds column 0 of the texture in the cache (the level precache).
void R_PrecacheWallTexture32(int32_t texture);
