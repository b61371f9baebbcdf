// The column-post pictures behind textures and sprites: each lump is checked
// once (header, column offsets and posts inside the lump) before any column
// of it is read, so the readers below never leave a checked picture.
#pragma once

#include <cstdint>

// Whether size bytes at data form a valid column-post picture.
bool R_IsPatchPicture(const void* data, int32_t size);
// Whether the lump is a valid picture; the first check of a bad one warns
// "R_IsPatchLump(): Lump %s (%d) is no valid picture, drawn blank".
bool R_IsPatchLump(int32_t lump);
// Forgets every check (the lump directory changed).
void R_ForgetPatchChecks();

// Readers of a checked picture.
int32_t R_PatchWidth(const uint8_t* patch);
int32_t R_PatchColumnOffset(const uint8_t* patch, int32_t column);
// The posts of a column, up to its end marker.
int32_t R_PatchColumnPosts(const uint8_t* patch, int32_t column);
// Draws the posts from `post` on (rows as TPostRows reads them, moved down by
// originy) into rows 0..height-1 of out; mask, when given, gets 255 for each
// row drawn.
void R_DrawColumnPosts(const uint8_t* post, int32_t originy, int32_t height, uint8_t* out, uint8_t* mask);
