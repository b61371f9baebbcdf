// The soft coloured halo of light-emitting things: one 256 x 256 texture from
// the light-boost table, made on first use and kept while the context lives.
#pragma once

#include <cstdint>

struct GLTexture;

// The halo's byte at (row, column): the low 8 bits of the boost above 1.0,
// in 1/256 steps.
uint8_t glx_HaloTexel(int32_t row, int32_t column);
// Made on the first call; bound to GL_TEXTURE_2D after every call.
void glx_InitLightTexture();
// The halo bound with its blend and alpha state and colour; the caller draws
// the quad and restores its own blend and alpha state.
void glx_BeginLightHalo(float red, float green, float blue);
// Its texture dies with the context: a new context makes it again.
void glx_ShutDownLightTexture();
// The record, nil before the first halo.
const GLTexture* glx_LightTextureRecord();
