// Reading the OpenGL frame back for screenshots, wipes and thumbnails:
// glReadPixels into 0x00RRGGBB plus the upside-down turn, on Mesa's software
// rasteriser headless, against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/i_glvideo.h"
#include "bench_glcontext.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 400})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

int64_t Bytes(const benchmark::State& state) { return state.iterations() * state.range(0) * state.range(1) * 4; }

void BM_ReadAndFlip(benchmark::State& state) {
  B_OpenOffscreenGL(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  std::vector<uint32_t> frame(static_cast<size_t>(state.range(0) * state.range(1)));
  for (auto _ : state) {
    I_ReadScreen32(frame.data());
    I_FlipScreen32(frame.data());
    benchmark::ClobberMemory();
  }
  I_ShutDownGraphics();
  GL_ResetVideoState();
  state.SetBytesProcessed(Bytes(state));
}

void BM_Memcpy(benchmark::State& state) {
  const size_t pixels = static_cast<size_t>(state.range(0) * state.range(1));
  std::vector<uint32_t> from(pixels, 0x00123456u), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(Bytes(state));
}

}  // namespace

BENCHMARK(BM_ReadAndFlip)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);
