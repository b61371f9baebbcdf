// How a sector light level becomes a vertex colour: a table of brightness
// factors per gamma row, from the built-in curves or the GLGAMMA lump.
#pragma once

#include <cstdint>

constexpr int32_t GL_LIGHTROWS = 5;

// [usegamma][light]: the square roots of linear brightness 0..1 once loaded.
extern float glx_LightTable[GL_LIGHTROWS][256];
extern bool glx_LightTableLoaded;

// Loads the table once per run: GLGAMMA when the lump exists (1280 numbers,
// row by row), else the built-in curves; every entry then becomes its
// square root (what is not a positive finite number becomes 0).
void glx_InitGamma();
// Light clamped to 0..255, row usegamma clamped to 0..4.
float glx_LightBrightness(int32_t light);

struct TGLColor {
  float r, g, b, a;
};
// (b, b, b, alpha), or (1, 1, 1, alpha) while the display player sees
// through a fixed colormap.
TGLColor glx_LightColor(float brightness, float alpha);
// glColor4f of glx_LightColor.
void glx_SetLightColor(float brightness);
void glx_SetLightColorAlpha(float brightness, float alpha);

// Tests only: the built-in table back, not loaded.
void glx_ResetLightTable();
