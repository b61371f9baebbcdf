#include "OPENGL/gl_slopeheights.h"

#include "world/p_maprecords.h"

namespace {

// The plane a*x + b*y + c*z + d = 0 of map units, kept as (a, b, d, 1/c),
// at the GL point: x = -128 X, y = 128 Z.
float PlaneAt(const secplane_t& plane, float x, float z) {
  long double h = static_cast<long double>(plane.a) * x;
  h -= static_cast<long double>(plane.b) * z;
  h -= static_cast<long double>(plane.d) / 128.0L;
  h *= static_cast<long double>(plane.ic);
  return static_cast<float>(h);
}

constexpr float FIXEDTOGL = 8388608.0f;

}  // namespace

float glx_FloorHeightAt(const sector_t& sector, float x, float z) {
  if (sector.flags & SECF_SLOPEDFLOOR) return PlaneAt(sector.floorplane, x, z);
  return static_cast<float>(sector.FloorHeight) / FIXEDTOGL;
}

float glx_CeilingHeightAt(const sector_t& sector, float x, float z) {
  if (sector.flags & SECF_SLOPEDCEILING) return PlaneAt(sector.ceilingplane, x, z);
  return static_cast<float>(sector.CeilingHeight) / FIXEDTOGL;
}
