// The 32-bit wall column cache: columns of 32-bit texels built once, from the
// palette texture (through the texture palette, or blended with the next
// column through the column-mix tables) or from an external picture that
// replaces the texture, scaled by a power of two.
#pragma once

#include <cstdint>

// The fractions of the next request, in eighths of a column: the weight of
// the next palette column, and the position inside a hi-res base column.
extern int32_t WallColumnPaletteFraction;
extern int32_t WallColumnHiresFraction;

// The column last selected: its texels (a guard texel after them), the
// texture's column height, and the hi-res scale shift (0 for palette columns).
extern const uint32_t* WallColumnSource32;
extern int32_t WallColumnScaleShift;

// The hi-res column when the texture has an external picture, else the
// palette column.
void R_GetWallColumn32(int32_t texture, int32_t column);
bool R_GetHiresWallColumn32(int32_t texture, int32_t column);
// True when external textures are on and the texture has a picture.
bool R_HasHiresWallPicture(int32_t texture);
void R_GetPaletteWallColumn32(int32_t texture, int32_t column);
// Builds column 0 of the texture in the cache (the level precache).
void R_PrecacheWallTexture32(int32_t texture);
