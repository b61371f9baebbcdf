// The flat descriptors of one OpenGL frame: every distinct look of a floor
// or ceiling the walk meets is one record, found again through a 16-bit hash
// with a window of 16 slots. Sky looks are one record per side.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

// The ten fields together are the key.
struct GLPlane {
  fixed_t height;
  int32_t picture;
  int32_t light;
  fixed_t xoffset;
  fixed_t yoffset;
  uint32_t flags;    // the sector's flags without the other surface's bits
  int32_t slopekey;  // the sector of a sloped surface, else -1
  angle_t angle;
  fixed_t originx;
  fixed_t originy;
};

constexpr int32_t GL_MAXPLANES = 65536;

extern int32_t GLPlaneCount;

// Nothing to build: the pool and hash are fixed arrays.
void R_InitPlanes();
// A frame starts without planes.
void R_ClearPlanesGL();
// The record of the look, new or seen this frame; a 65,537th distinct look
// is fatal.
GLPlane* R_FindPlane(fixed_t height, int32_t picture, int32_t light, fixed_t xoffset, fixed_t yoffset, uint32_t flags,
                     bool floor, angle_t angle, fixed_t originx, fixed_t originy, int32_t slopekey);
// The hash slot a key's probe starts at (0..65535).
uint32_t R_PlaneHashGL(const GLPlane& key);
