// The script overlay's copy onto a 1920 x 1080 32-bit frame: a wholly
// changed layer in one part and in a part per processor, and a 10 x 10
// item, against one memcpy of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "game/ps_overlaydrawer.h"

namespace {

constexpr int32_t WIDTH = 1920, HEIGHT = 1080;

void Quiet(const std::string&) {}

// The drawer's layer changed over a size x size square from the corner.
struct TOverlayFrame {
  std::vector<uint32_t> frame;
  TOverlayDrawer drawer;
  explicit TOverlayFrame(int32_t size) : frame(size_t(WIDTH) * HEIGHT) {
    ScreenWidth = WIDTH;
    ScreenHeight = HEIGHT;
    drawer.ResizeScreenBuffer();
    for (int32_t i = 0; i < 256; i++) Palette32[i] = uint32_t(i) * 0x010101u;
    drawer.ResetLayer();
    drawer.DrawRectAt(0, 0, size - 1, size - 1, 200, 200, 200);
  }
};

void Copy(benchmark::State& state, int32_t size, int32_t parts) {
  TOverlayFrame f(size);
  benchmark::DoNotOptimize(f.frame.data());
  for (auto _ : state) {
    f.drawer.CopyToScreen32(f.frame.data(), Palette32, parts);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(f.frame.size()) * 4);
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint32_t> a(size_t(WIDTH) * HEIGHT, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), b.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(a.size()) * 4);
}

void BM_CopyWholeLayerOnePart(benchmark::State& state) { Copy(state, OVERLAYWIDTH, 1); }

void BM_CopyWholeLayerAllProcessors(benchmark::State& state) {
  setenv("MOX_HEADLESS", "1", 1);
  PrintHook = Quiet;
  I_DetectCPU();
  MT_Init();
  Copy(state, OVERLAYWIDTH, std::clamp(I_GetNumCPUs(), 2, 17));
  MT_ShutDown();
}

void BM_CopyTenByTenItem(benchmark::State& state) { Copy(state, 10, 1); }

}  // namespace

BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeLayerOnePart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeLayerAllProcessors)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CopyTenByTenItem)->Unit(benchmark::kMicrosecond);
