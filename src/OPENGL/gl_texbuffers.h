// The pixel buffers of the OpenGL texture store, built on the CPU: wall
// textures composed of their patches, patches (optionally translated), flats
// and their ripple frames, as RGBA bytes with alpha 255 where the picture
// has a pixel and transparent black elsewhere. Row stride: buffer_width.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/v_patch.h"

struct GLTexture;

// Draws the patch with its corner at (x, y) into a width x height area of
// rows `stride` pixels apart: each index through translation (nil: none),
// then palette (768 bytes), alpha 255. Nothing outside the area is written;
// a post past the picture's end ends its column.
void glx_DrawPatchRGBA(TPatchRef patch, int32_t x, int32_t y, int32_t width, int32_t height, int32_t stride,
                       const uint8_t* translation, const uint8_t* palette, uint8_t* out);
// The same walk, 1 for every pixel the patch covers.
void glx_DrawPatchCoverage(TPatchRef patch, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* mask);

// A patch lump as the sprite lump cache serves it (PNG and BMP sprites
// converted); nothing past an ordinary lump's end is read.
TPatchRef glx_PatchPicture(int32_t lump);

// Where a wall texture's patch is drawn: at its origin, except the level's
// sky texture of one patch, which is drawn at (0, 0).
struct TGLPatchPlace {
  int32_t lump, x, y;
};
std::vector<TGLPatchPlace> glx_WallTexturePlaces(int32_t texture);
// Whether the patches leave any pixel of the texture uncovered (the sky
// texture never counts as holed).
bool glx_WallTextureHasHoles(int32_t texture);

// buffer_size bytes of the record.
std::vector<uint8_t> glx_WallTextureBuffer(const GLTexture& record);
// slot: GL_NOTRANSLATION, a colour range 0..10 or a player table 12..14.
std::vector<uint8_t> glx_PatchBuffer(const GLTexture& record, int32_t slot);
// frame: -1 or a ripple frame 0..31.
std::vector<uint8_t> glx_FlatBuffer(const GLTexture& record, int32_t frame);

// The ripple table's row `frame` applied to a width x height picture of
// 4-byte pixels: the pixel at (x, y) becomes that at
// ((x + dx(y)) mod width, (y + dy(x)) mod height).
void glx_RippleWarp(uint8_t* pixels, int32_t width, int32_t height, int32_t frame);
