/*
 * Adds up lights and shadows in a grid of cells around the viewer and converts the touched part to
 * RGBA texels. The steps of a build are moving the origin, resetting the texels, zeroing the old
 * boxes, splatting, and staging the union of the new boxes. The dirty list and bytestoclear link
 * one build to the next: they say which cells and how much of the texel buffer must be cleaned.
 * Positions are in OpenGL units, while boxes are in cell indices relative to the origin.
 */
#include "OPENGL/gl_lightmapgrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_shadows.h"
#include "render_soft/core/r_lightdefs.h"
#include "world/p_3dfloors.h"
#include "world/p_maprecords.h"
#include "world/r_geometry.h"

GLLightmap glx_Lightmap;

namespace {

// Even a point light reaches the corners of the cell it sits in.
constexpr float MINRADIUS = 0.2165125f;
// The inner, full-strength part of a light, as the lights were tuned
// (not the square root of two).
constexpr float INNERDIVISOR = 1.141421356f;
// 65536 fixed-point steps times 128 map units. Kept in double because a float cannot hold all 32
// bits of a fixed value.
constexpr double FIXEDPERGL = 8388608.0;
// Lights reach 4 map units past the floor and the ceiling.
constexpr float HEIGHTMARGIN = 4.0f / 128;
constexpr uint8_t NEUTRAL = 128;

// The common form of a light or a shadow, so that Splat needs one loop for both.
struct TSplat {
  bool shadow;
  float red, green, blue;
  float radius;
};

// False for a record with neither values nor a finite place and size: a
// NaN would reach the cell indices.
bool SplatOf(const GLLightInstance& in, TSplat& out) {
  if (in.light) {
    out = {false, in.light->color[0], in.light->color[1], in.light->color[2], in.light->size};
  } else if (in.shadow) {
    out = {true, 0, 0, 0, in.shadow->size};
  } else {
    return false;
  }
  return std::isfinite(in.x) && std::isfinite(in.y) && std::isfinite(in.z) && std::isfinite(out.radius);
}

// The upper end is the last cell's own point, one cell short of the full span: 31.875 past the
// origin for 256 cells over 32 units.
bool Inside(float v, float origin, int32_t cells) {
  return v >= origin && v <= origin + static_cast<float>(cells - 1) / LIGHTMAP_CELLSIZE;
}

// The cell of an offset from the origin, within the grid (truncating the
// limited value is the same as limiting the truncated one).
int32_t CellOf(float offset, int32_t cells) {
  // Limiting comes before the cast, which would be undefined for huge or infinite offsets. At
  // eight cells a unit, 1.3 gives 10.4 and so cell 10.
  return static_cast<int32_t>(std::clamp(offset * LIGHTMAP_CELLSIZE, 0.0f, static_cast<float>(cells - 1)));
}

// Never above hi, then never below lo.
float Limit(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// A fixed value spans about -256 to 256 OpenGL units; anything beyond, such as 300, stops at the
// limit instead of overflowing the cast.
fixed_t ToFixed(float gl) {
  const double v = static_cast<double>(gl) * FIXEDPERGL;
  return static_cast<fixed_t>(std::clamp(v, double{std::numeric_limits<fixed_t>::min()},
                                         double{std::numeric_limits<fixed_t>::max()}));
}

float ToGL(fixed_t v) { return static_cast<float>(v / FIXEDPERGL); }

// The floor and ceiling the light's sector offers at its point and height;
// without a level the grid's own rows bound it.
void HeightRange(float x, float y, float z, float& bottom, float& top) {
  // The axes differ: map x is minus OpenGL x, map y is OpenGL z, and the map's height is OpenGL y.
  const fixed_t mx = ToFixed(-x), my = ToFixed(z), mz = ToFixed(y);
  const subsector_t* ss = R_PointInSubSector(mx, my);
  if (!ss || !ss->Sector) {
    // Infinite bounds leave Limit without effect, and CellOf later brings them to the first or
    // last row.
    bottom = -std::numeric_limits<float>::infinity();
    top = std::numeric_limits<float>::infinity();
    return;
  }
  bottom = ToGL(P_3dFloorHeightInSector(ss->Sector, mx, my, mz)) - HEIGHTMARGIN;
  top = ToGL(P_3dCeilingHeightInSector(ss->Sector, mx, my, mz)) + HEIGHTMARGIN;
}

void AddToCell(GLLightmapCell& cell, const TSplat& s, bool inner) {
  if (s.shadow) {
    // Shadows add whole weights, 2 inside and 1 at the rim, which glx_LightmapFade later turns
    // into a darker base.
    cell.shadow += inner ? 2 : 1;
    return;
  }
  const float part = inner ? 1.0f : 0.5f;
  cell.red += s.red * part;
  cell.green += s.green * part;
  cell.blue += s.blue * part;
  // Counts contributions, so that staging can tell a touched cell from an empty one without
  // looking at its colour.
  cell.lights++;
}

// Finds the block of cells around the sphere, adds to those within the radius and returns the
// block for later clean-up. Even if no cell is hit, the block holds at least one cell along each
// axis.
GLLightmapBox Splat(GLLightmap& map, const GLLightInstance& in, const TSplat& s) {
  const float r = std::max(s.radius, MINRADIUS);
  const float r2 = r * r;
  // Compared with squared distances, so full strength reaches to about 0.936 of the radius and
  // half strength covers the rest.
  const float inner = r2 / INNERDIVISOR;
  float bottom = 0, top = 0;
  HeightRange(in.x, in.y, in.z, bottom, top);
  // A shadow starts at the floor and rises half its radius; a light reaches a full radius both
  // ways. Both are cut at floor and ceiling, so that light does not leak into the storey above or
  // below.
  const float y0 = s.shadow ? bottom : Limit(in.y - r, bottom, top);
  const float y1 = Limit(s.shadow ? in.y + r / 2 : in.y + r, bottom, top);
  GLLightmapBox box{};
  box.x1 = CellOf(in.x - r - map.ox, LIGHTMAP_X);
  box.x2 = CellOf(in.x + r - map.ox, LIGHTMAP_X);
  box.y1 = CellOf(y0 - map.oy, LIGHTMAP_Y);
  box.y2 = CellOf(y1 - map.oy, LIGHTMAP_Y);
  box.z1 = CellOf(in.z - r - map.oz, LIGHTMAP_Z);
  box.z2 = CellOf(in.z + r - map.oz, LIGHTMAP_Z);
  box.width = box.x2 - box.x1 + 1;
  box.height = box.y2 - box.y1 + 1;
  box.depth = box.z2 - box.z1 + 1;
  for (int32_t k = box.z1; k <= box.z2; k++) {
    const float dz = map.oz + static_cast<float>(k) / LIGHTMAP_CELLSIZE - in.z;
    const float dz2 = dz * dz;
    // The partial sum already exceeds the squared radius, so a whole slice, or a whole row further
    // down, can be skipped.
    if (dz2 > r2) continue;
    for (int32_t j = box.y1; j <= box.y2; j++) {
      const float dy = map.oy + static_cast<float>(j) / LIGHTMAP_CELLSIZE - in.y;
      const float dzy = dz2 + dy * dy;
      if (dzy > r2) continue;
      for (int32_t i = box.x1; i <= box.x2; i++) {
        const float dx = map.ox + static_cast<float>(i) / LIGHTMAP_CELLSIZE - in.x;
        const float d2 = dzy + dx * dx;
        if (d2 <= r2) AddToCell(map.grid[glx_LightmapCell(i, j, k)], s, d2 <= inner);
      }
    }
  }
  return box;
}

size_t BoxBytes(const GLLightmapBox& box) { return size_t(box.width) * size_t(box.height) * size_t(box.depth) * 4; }

// Visits x fastest, then y, then z. That is the order in which OpenGL reads a 3D image, and
// glx_StageLightmapBox depends on it.
template <class F>
void ForEachCell(const GLLightmapBox& box, F f) {
  for (int32_t k = box.z1; k <= box.z2; k++)
    for (int32_t j = box.y1; j <= box.y2; j++)
      for (int32_t i = box.x1; i <= box.x2; i++) f(glx_LightmapCell(i, j, k));
}

}  // namespace

void glx_AllocateLightmap(GLLightmap& map) {
  // calloc supplies zeroed cells, which is the empty state, so the first build needs no clearing
  // of the grid.
  map.grid.reset(static_cast<GLLightmapCell*>(std::calloc(size_t{LIGHTMAP_CELLS} + 1, sizeof(GLLightmapCell))));
  map.texels.reset(static_cast<uint8_t*>(std::malloc(LIGHTMAP_BYTES)));
  if (!map.grid || !map.texels) I_Error("glx_InitLightmap(): Not enough memory for the lightmap");
  map.dirty.clear();
  map.dirty.reserve(32);
  map.dirty.push_back({0, LIGHTMAP_X - 1, 0, LIGHTMAP_Y - 1, 0, LIGHTMAP_Z - 1, LIGHTMAP_X, LIGHTMAP_Y, LIGHTMAP_Z});
  // malloc leaves the texels undefined; the full size here makes the first reset fill them all
  // before the first upload.
  map.bytestoclear = LIGHTMAP_BYTES;
  map.created = false;
}

void glx_FreeLightmap(GLLightmap& map) {
  map.grid.reset();
  map.texels.reset();
  // Swapping with an empty vector gives the memory back, which clear() would keep.
  std::vector<GLLightmapBox>().swap(map.dirty);
  map.bytestoclear = 0;
  map.created = false;
}

// Centres the grid on the viewer, then pushes it towards the view. The centring step starts from
// the current origin and so also takes back the previous call's push.
void glx_MoveLightmapOrigin(GLLightmap& map, const float camera[6]) {
  // Moves by whole cells, so cell points keep their world positions and lights do not swim as the
  // viewer moves. From ox = 0 with the camera at 10.3, -5.7 becomes -45 cells, or -5.625.
  map.ox += std::trunc((camera[0] - 16 - map.ox) * LIGHTMAP_CELLSIZE) / LIGHTMAP_CELLSIZE;
  map.oy += std::trunc((camera[1] - 4 - map.oy) * LIGHTMAP_CELLSIZE) / LIGHTMAP_CELLSIZE;
  map.oz += std::trunc((camera[2] - 16 - map.oz) * LIGHTMAP_CELLSIZE) / LIGHTMAP_CELLSIZE;
  const float pitch = camera[3], yaw = camera[4];
  if (pitch >= 25) map.oy -= 3;
  else if (pitch <= -25) map.oy += 3;
  // Of the 32 units about 31 then lie ahead and 1 behind. Yaws of 300 and -60 both reach the last
  // case, towards negative x.
  if (yaw >= -45 && yaw <= 45) map.oz -= 15;
  else if (yaw > 45 && yaw <= 135) map.ox += 15;
  else if (yaw > 135 && yaw <= 225) map.oz += 15;
  else map.ox -= 15;
}

// Weight 1 gives 112 and weight 2 gives 96; from 7 on it stays at 16, so stacked shadows do not
// turn fully black.
int32_t glx_LightmapFade(int32_t weight) { return weight >= 8 ? 16 : 128 - 16 * weight; }

// Rounds to the nearest byte. The limits come first because casting an out-of-range float is
// undefined.
uint8_t glx_LightmapTexel(float value) {
  if (!(value > 0.5f)) return 0;  // NaN too
  if (value >= 254.5f) return 255;
  return static_cast<uint8_t>(std::nearbyint(value));
}

void glx_ResetLightmapTexels(GLLightmap& map) {
  // Staged boxes are packed from the start of the buffer, so clearing that many leading bytes is
  // enough; the minimum keeps the write within it.
  std::memset(map.texels.get(), NEUTRAL, std::min(map.bytestoclear, LIGHTMAP_BYTES));
}

void glx_ZeroLightmapBox(GLLightmap& map, const GLLightmapBox& box) {
  ForEachCell(box, [&](size_t c) { map.grid[c] = {}; });
}

// Goes from the end of the list, the farthest instance once sorted. Repeats are found by comparing
// neighbours, so they count once only when they lie together.
void glx_SplatLightInstances(GLLightmap& map, const GLLightInstance* list, int32_t count) {
  const GLLightInstance* previous = nullptr;
  for (int32_t n = count - 1; n >= 0; n--) {
    const GLLightInstance& in = list[n];
    const bool repeated = previous && glx_SameLightInstance(in, *previous);
    previous = &in;
    TSplat s{};
    if (repeated || !SplatOf(in, s)) continue;
    // The centre decides: an instance outside the grid is dropped even if its radius reaches in.
    if (!Inside(in.x, map.ox, LIGHTMAP_X) || !Inside(in.y, map.oy, LIGHTMAP_Y) || !Inside(in.z, map.oz, LIGHTMAP_Z))
      continue;
    const GLLightmapBox box = Splat(map, in, s);
    map.dirty.push_back(box);
    map.bytestoclear = std::max(map.bytestoclear, BoxBytes(box));
  }
}

// Writes the box tightly packed, ready for upload. The splats must be complete, since a cell's
// colour is limited here and not while adding.
void glx_StageLightmapBox(GLLightmap& map, const GLLightmapBox& box) {
  uint8_t* out = map.texels.get();
  ForEachCell(box, [&](size_t c) {
    const GLLightmapCell& cell = map.grid[c];
    // The union can span gaps between boxes, and their untouched cells must still be written to
    // keep the packing right.
    if (cell.lights == 0 && cell.shadow == 0) {
      std::memset(out, NEUTRAL, 4);
    } else {
      const auto base = static_cast<float>(cell.shadow != 0 ? glx_LightmapFade(cell.shadow) : NEUTRAL);
      // Full red on a neutral base gives 127 + 128 = 255. In a shadow of weight 2 the base is 96
      // and the result 223.
      out[0] = glx_LightmapTexel(cell.red * 127 + base);
      out[1] = glx_LightmapTexel(cell.green * 127 + base);
      out[2] = glx_LightmapTexel(cell.blue * 127 + base);
      out[3] = NEUTRAL;
    }
    out += 4;
  });
}

// Boxes with x from 10 to 20 and from 30 to 40 give 10 to 40, width 31, gap included. One larger
// upload thus replaces several small ones.
std::optional<GLLightmapBox> glx_LightmapUnion(const std::vector<GLLightmapBox>& boxes) {
  if (boxes.empty()) return std::nullopt;
  GLLightmapBox u = boxes.front();
  for (const GLLightmapBox& b : boxes) {
    u.x1 = std::min(u.x1, b.x1);
    u.x2 = std::max(u.x2, b.x2);
    u.y1 = std::min(u.y1, b.y1);
    u.y2 = std::max(u.y2, b.y2);
    u.z1 = std::min(u.z1, b.z1);
    u.z2 = std::max(u.z2, b.z2);
  }
  u.width = u.x2 - u.x1 + 1;
  u.height = u.y2 - u.y1 + 1;
  u.depth = u.z2 - u.z1 + 1;
  return u;
}
