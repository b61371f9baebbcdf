// The styles of the round shadows under things: sixteen dark lights, one per
// 16 map units of radius.
#pragma once

#include <cstdint>

// Laid out like a light's current values.
struct GLShadowStyle {
  float red, green, blue;
  float size;  // OpenGL units
  float offsetx, offsety, offsetz;
  uint8_t shadow;
};

constexpr int32_t GL_SHADOWSTYLES = 16;

extern GLShadowStyle glx_ShadowStyles[GL_SHADOWSTYLES];

// Style i: black, size (i + 1) * 16 map units.
void glx_InitShadows();
// Nothing to free.
void glx_ShutDownShadows();
// The style for a radius in whole map units.
const GLShadowStyle* glx_ShadowForRadius(int32_t radius);
