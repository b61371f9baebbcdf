// The flat records of the OpenGL frame: a sector's floor or ceiling polygon
// at one height, from the reached subsectors, the faces of 3D floors and the
// fills the walls ask for.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

struct GLPlane;
struct GLTexture;

struct GLFlat {
  int32_t sector;  // whose polygon is drawn; negative: nothing
  float light;
  float z;  // GL units
  float angle;  // texture rotation, degrees
  float origin_x, origin_y;  // rotation origin, flat units (64 map units)
  uint8_t has_rotation;
  GLTexture* texture;
  float x_offset, y_offset;  // flat units
  uint8_t has_offset;
  uint8_t ripple;
  uint8_t ceiling;  // selects the ceiling slope
};

// The frame's flats; glx_FlatCount of them are in use.
extern std::vector<GLFlat> glx_Flats;

// The floor and ceiling of a reached subsector (either may be nil), once per
// sector and frame, and the faces of its 3D floor.
void glx_AddFlats(int32_t subsector, const GLPlane* floor, const GLPlane* ceiling);
void glx_AddFlatFromPlane(int32_t sector, bool ceiling, const GLPlane& plane);
// A flat filling a missing lower texture, once per sector and frame.
void glx_AddFillFlat(int32_t sector, int32_t flat, fixed_t height, angle_t angle, fixed_t originx, fixed_t originy,
                     bool ripple);
// A face of a 3D floor, once per sector and frame.
void glx_Add3DFloorFlat(int32_t sector, int32_t flat, fixed_t height, angle_t angle, fixed_t originx,
                        fixed_t originy, int32_t lightlevel, bool ripple);

// The texture of a flat number (through the animations), registered with
// mipmaps; nil for a number outside the flat table.
GLTexture* glx_FlatTexture(int32_t flat);

// The shear of the old ripple effect at phase 0..63, column-major.
void glx_RippleMatrix(int32_t phase, float m[16]);
