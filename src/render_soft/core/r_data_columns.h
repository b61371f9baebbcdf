// The wall column and flat the drawers read next, selected by number for the
// colour depth of the drawer slots.
#pragma once

#include <cstdint>

// The selected 8-bit wall column, its texture's TextureColumnHeight.
extern const uint8_t* WallColumnSource8;
extern int32_t WallColumnHeight;
// The selected flat's texels (at least 4096) and its size code, 0..5 for 64
// to 2048 texels square.
extern const uint8_t* FlatSource8;
extern uint8_t FlatSizeCode;

// The 8-bit texels of a column, wrapped into the texture's width. A blank
// column's post list is empty; as a solid column it reads as zeros. Sets
// WallColumnHeight. A texture number outside the table is fatal.
const uint8_t* R_GetWallColumn8(int32_t texture, int32_t column);
// Sets the column source of the current colour depth.
void R_SelectWallColumn(int32_t texture, int32_t column);
// Sets the flat source of the current colour depth.
void R_SelectFlat(int32_t flat);
// The selected flat is drawn: its cached lump may be purged.
void R_ReleaseFlat();
// Forgets the selections and the padded copies of short flat lumps.
void R_FreeSelectionData();
