// One pass of the OpenGL build's fade at 1920 x 1080 on Mesa's software
// rasteriser headless: a fade step over the work image, and a step plus the
// upload and draw of the work image and the canvas (which must fit one tic,
// 28.6 ms); against memcpy of the three frames the step reads and writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/gl_wipe.h"
#include "OPENGL/i_glvideo.h"
#include "bench_glcontext.h"

namespace {

constexpr int32_t WIDTH = 1920, HEIGHT = 1080;
constexpr size_t PIXELS = size_t(WIDTH) * HEIGHT;

void Images() {
  std::vector<uint32_t> start(PIXELS), end(PIXELS);
  for (size_t i = 0; i < PIXELS; i++) {
    start[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    end[i] = uint32_t(i * 40503u) & 0xFFFFFF;
  }
  GL_SetWipeImages(std::move(start), std::move(end), WIDTH, HEIGHT);
  TZ_WipeInitFade();
}

// A step of one tic; a fade over starts again.
void Step() {
  if (TZ_WipeFadeStep(1)) TZ_WipeInitFade();
}

void BM_FadeStep(benchmark::State& state) {
  Images();
  for (auto _ : state) {
    Step();
    benchmark::ClobberMemory();
  }
  GL_ResetWipe();
}

void BM_FadeStepAndDraw(benchmark::State& state) {
  B_OpenOffscreenGL(WIDTH, HEIGHT);
  Images();
  for (auto _ : state) {
    Step();
    GL_DrawWipe();
  }
  GL_ResetWipe();
  I_ShutDownGraphics();
  GL_ResetVideoState();
}

void BM_MemcpyThreeFrames(benchmark::State& state) {
  std::vector<uint32_t> a(PIXELS, 1), b(PIXELS, 2), to(PIXELS);
  for (auto _ : state) {
    std::memcpy(to.data(), a.data(), PIXELS * 4);
    std::memcpy(to.data(), b.data(), PIXELS * 4);
    std::memcpy(a.data(), to.data(), PIXELS * 4);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_FadeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeStepAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyThreeFrames)->Unit(benchmark::kMillisecond);
