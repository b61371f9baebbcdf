// The lightmap's memory side: a 256 x 64 x 256 grid of cells, 1/8 OpenGL
// unit each, around an origin that follows the viewer in whole cells; the
// frame's lights and shadows splatted into it, and the touched boxes staged
// as RGBA texels. Nothing here calls OpenGL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

struct GLLightInstance;

constexpr int32_t LIGHTMAP_X = 256;
constexpr int32_t LIGHTMAP_Y = 64;
constexpr int32_t LIGHTMAP_Z = 256;
constexpr int32_t LIGHTMAP_CELLS = LIGHTMAP_X * LIGHTMAP_Y * LIGHTMAP_Z;
constexpr size_t LIGHTMAP_BYTES = size_t{LIGHTMAP_CELLS} * 4;
// Cells per OpenGL unit.
constexpr float LIGHTMAP_CELLSIZE = 8;

struct GLLightmapCell {
  float red, green, blue;
  int32_t lights;
  int32_t shadow;  // weight
};

// Inclusive cell ranges and their extents.
struct GLLightmapBox {
  int32_t x1, x2, y1, y2, z1, z2;
  int32_t width, height, depth;
};

struct GLLightmapFree {
  void operator()(void* p) const { std::free(p); }
};

struct GLLightmap {
  uint32_t texture = 0;
  bool created = false;
  float ox = 0, oy = 0, oz = 0;
  int32_t lastbuild = 0;
  // Cell (i, j, k) at (k * 64 + j) * 256 + i, the texture's own order.
  std::unique_ptr<GLLightmapCell[], GLLightmapFree> grid;
  std::unique_ptr<uint8_t[], GLLightmapFree> texels;
  size_t bytestoclear = 0;
  std::vector<GLLightmapBox> dirty;
};

extern GLLightmap glx_Lightmap;

// The zeroed grid, the texel buffer, one box over the whole grid, the whole
// buffer to clear; not yet created. Pages are taken zeroed from the system.
void glx_AllocateLightmap(GLLightmap& map);
void glx_FreeLightmap(GLLightmap& map);

inline size_t glx_LightmapCell(int32_t i, int32_t j, int32_t k) {
  return (size_t(k) * LIGHTMAP_Y + size_t(j)) * LIGHTMAP_X + size_t(i);
}

// The origin moved by whole cells to centre the box on the viewer, then
// pushed towards where the viewer looks. camera: x, y, z, pitch, yaw, roll.
void glx_MoveLightmapOrigin(GLLightmap& map, const float camera[6]);
// The base of a cell with that shadow weight.
int32_t glx_LightmapFade(int32_t weight);
// A channel value to a byte: 0 up to 0.5, 255 from 254.5, else rounded
// halves to even.
uint8_t glx_LightmapTexel(float value);
// The first bytestoclear bytes of the texel buffer set to 128.
void glx_ResetLightmapTexels(GLLightmap& map);
void glx_ZeroLightmapBox(GLLightmap& map, const GLLightmapBox& box);
// The instances from the last to the first into the grid, each touched box
// appended to the dirty list; bytestoclear becomes the largest box's bytes.
void glx_SplatLightInstances(GLLightmap& map, const GLLightInstance* list, int32_t count);
// The box's texels at the start of the texel buffer, x fastest.
void glx_StageLightmapBox(GLLightmap& map, const GLLightmapBox& box);
// The smallest box holding all of them (none: nothing to send). Many lights
// on one spot touch overlapping boxes: staged and sent as one, each texel
// goes once a frame.
std::optional<GLLightmapBox> glx_LightmapUnion(const std::vector<GLLightmapBox>& boxes);
