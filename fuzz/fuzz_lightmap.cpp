// Random light-instance lists splatted into the lightmap's grid and staged
// as texels, as one build does: positions (from the origin), sizes and
// colours may be NaN, infinite or huge. Every dirty box must lie inside the
// grid and fit the texel buffer; the sanitizers catch any other stray write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_lightmapgrid.h"
#include "OPENGL/gl_shadows.h"
#include "render_soft/core/r_lightdefs.h"

namespace {

constexpr size_t HEADER = 10;  // five 16-bit camera values, sixteenths of a unit
constexpr size_t RECORD = 29;  // kind, then x, y, z, size, red, green, blue
constexpr size_t MOSTRECORDS = 8;

float FloatAt(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

void Check(const GLLightmapBox& b) {
  const bool inside = b.x1 >= 0 && b.x1 <= b.x2 && b.x2 < LIGHTMAP_X && b.y1 >= 0 && b.y1 <= b.y2 &&
                      b.y2 < LIGHTMAP_Y && b.z1 >= 0 && b.z1 <= b.z2 && b.z2 < LIGHTMAP_Z &&
                      b.width == b.x2 - b.x1 + 1 && b.height == b.y2 - b.y1 + 1 && b.depth == b.z2 - b.z1 + 1;
  if (!inside) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < HEADER || (size - HEADER) / RECORD > MOSTRECORDS) return 0;
  GLLightmap& map = glx_Lightmap;
  if (!map.grid) glx_AllocateLightmap(map);
  float camera[6] = {};
  for (size_t i = 0; i < 5; i++) {
    int16_t v;
    std::memcpy(&v, data + 2 * i, sizeof v);
    camera[i] = static_cast<float>(v) / 16;
  }
  glx_MoveLightmapOrigin(map, camera);
  const size_t count = (size - HEADER) / RECORD;
  std::vector<lightvalues_t> lights(count);
  std::vector<GLShadowStyle> shadows(count);
  std::vector<GLLightInstance> list(count);
  for (size_t n = 0; n < count; n++) {
    const uint8_t* p = data + HEADER + n * RECORD;
    float f[7];
    for (int32_t i = 0; i < 7; i++) f[i] = FloatAt(p + 1 + 4 * i);
    lights[n] = {{f[4], f[5], f[6]}, f[3], {0, 0, 0}};
    shadows[n] = {0, 0, 0, f[3], 0, 0, 0, 1};
    const int32_t kind = p[0] & 3;
    GLLightInstance in{kind == 0 ? &lights[n] : nullptr, kind == 1 ? &shadows[n] : nullptr, 0, map.ox + f[0],
                       map.oy + f[1], map.oz + f[2]};
    list[n] = kind == 3 && n > 0 ? list[n - 1] : in;
  }
  map.dirty.clear();
  map.bytestoclear = 0;
  glx_SplatLightInstances(map, list.data(), static_cast<int32_t>(count));
  if (map.bytestoclear > LIGHTMAP_BYTES) std::abort();
  for (const GLLightmapBox& box : map.dirty) {
    Check(box);
    glx_StageLightmapBox(map, box);
  }
  for (const GLLightmapBox& box : map.dirty) glx_ZeroLightmapBox(map, box);
  return 0;
}
