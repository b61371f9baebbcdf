// The sky dome: an upper and a lower half sphere around the camera in two
// display lists, textured with the level's sky at draw time.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t GL_DOMERINGS = 17;
constexpr int32_t GL_DOMEPOINTS = 65;  // point 64 closes the ring at point 0's place

struct TGLDomePoint {
  float x, y, z;
  float s, t;
};
using TGLDome = std::array<std::array<TGLDomePoint, GL_DOMEPOINTS>, GL_DOMERINGS>;

// The upper half's points, ring k at elevation k * pi / 32.
TGLDome glx_SkyDomeGeometry(double radius);
void glx_BuildSkyDome(float radius);
// The halves chosen, drawn with the sky texture.
void glx_DrawSkyDome(bool upper, bool lower);
void glx_FreeSkyDome();
// The display lists, 0 when none.
uint32_t glx_SkyDomeList(bool upper);
