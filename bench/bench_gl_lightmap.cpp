// One lightmap build a tic (origin, clearing the last boxes, splat, texel
// staging and the box uploads) with 1, 16 and 64 lights of two sizes around
// the viewer, against the 28.6 ms of one tic and against sending the whole
// 16 MiB texture. Uploads go to a stand-in that copies the bytes as a
// driver would; "uploaded" is the bytes sent per build.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_lightmap.h"
#include "OPENGL/gl_lightmapgrid.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_scene.h"
#include "render_soft/core/r_lightdefs.h"
#include "world/p_ticker.h"

namespace {

std::vector<uint8_t>& Driver() {
  static std::vector<uint8_t> bytes(LIGHTMAP_BYTES);
  return bytes;
}
int64_t sent = 0;

void APIENTRY Whole(GLenum, GLint, GLint, GLsizei w, GLsizei h, GLsizei d, GLint, GLenum, GLenum, const void* p) {
  const size_t n = size_t(w) * h * d * 4;
  std::memcpy(Driver().data(), p, n);
  sent += static_cast<int64_t>(n);
}
void APIENTRY Part(GLenum, GLint, GLint, GLint, GLint, GLsizei w, GLsizei h, GLsizei d, GLenum, GLenum,
                   const void* p) {
  Whole(0, 0, 0, w, h, d, 0, 0, 0, p);
}

void BM_GLLightmapBuild(benchmark::State& state) {
  const auto lights = static_cast<int32_t>(state.range(0));
  const float size = static_cast<float>(state.range(1)) / 128;
  GLProcs.glTexImage3D = Whole;
  GLProcs.glTexSubImage3D = Part;
  glx_AllocateLightmap(glx_Lightmap);
  std::vector<lightvalues_t> values(static_cast<size_t>(lights));
  for (int32_t i = 0; i < lights; i++) values[i] = {{1, 0.5f, 0.25f}, size, {0, 0, 0}};
  gl_lightinstances.assign(static_cast<size_t>(lights), {});
  gl_lightinstancecount = lights;
  const float camera[6] = {0, 0.5f, 0, 0, 180, 0};
  std::copy(camera, camera + 6, glx_CameraRecord);
  leveltime = 0;
  glx_BuildLightmap();  // the first build sends the whole texture
  sent = 0;
  int64_t builds = 0;
  for (auto _ : state) {
    leveltime++;
    // The lights drift a little every tic, as things move.
    const float drift = static_cast<float>(leveltime % 16) / 64;
    for (int32_t i = 0; i < lights; i++)
      gl_lightinstances[i] = {&values[i], nullptr, 0, -8.0f + static_cast<float>(i % 8) * 2 + drift, 0.5f,
                              4.0f + static_cast<float>(i / 8) * 2};
    glx_BuildLightmap();
    builds++;
  }
  state.counters["uploaded"] = benchmark::Counter(static_cast<double>(sent) / static_cast<double>(builds));
  state.SetLabel("tic budget 28.6 ms");
  glx_FreeLightmap(glx_Lightmap);
  gl_lightinstancecount = 0;
}
BENCHMARK(BM_GLLightmapBuild)
    ->ArgNames({"lights", "size"})
    ->Args({1, 64})
    ->Args({16, 64})
    ->Args({64, 64})
    ->Args({16, 256})
    ->Args({64, 256})
    ->Unit(benchmark::kMillisecond);

// The baseline: the whole texture sent every tic.
void BM_GLLightmapWholeUpload(benchmark::State& state) {
  std::vector<uint8_t> texels(LIGHTMAP_BYTES, 128);
  sent = 0;
  for (auto _ : state) {
    Whole(0, 0, 0, LIGHTMAP_X, LIGHTMAP_Y, LIGHTMAP_Z, 0, 0, 0, texels.data());
    benchmark::DoNotOptimize(Driver().data());
  }
  state.counters["uploaded"] = benchmark::Counter(static_cast<double>(LIGHTMAP_BYTES));
  state.SetLabel("tic budget 28.6 ms");
}
BENCHMARK(BM_GLLightmapWholeUpload)->Unit(benchmark::kMillisecond);

}  // namespace
