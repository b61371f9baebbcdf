// One step of the screen fade over a 1920 x 1080 frame, in one loop and in
// four jobs, against memcpy of three frames (the two captures read, the
// frame written).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "game/tz_wipe.h"

namespace {

constexpr int32_t WIDTH = 1920, HEIGHT = 1080;

void Quiet(const std::string&) {}

// Captures of two different frames, the fade begun.
struct TFade {
  std::vector<uint32_t> frame;
  TFade() : frame(size_t(WIDTH) * HEIGHT) {
    ScreenWidth = WIDTH;
    ScreenHeight = HEIGHT;
    ScreenBuffer32 = frame.data();
    VideoMode = 1;
    for (size_t i = 0; i < frame.size(); i++) frame[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    TZ_WipeStartScreen();
    for (size_t i = 0; i < frame.size(); i++) frame[i] = uint32_t(i * 40503u) & 0xFFFFFF;
    TZ_WipeEndScreen();
    TZ_WipeBegin();
  }
  ~TFade() {
    TZ_WipeFreeScreens();
    ScreenBuffer32 = nullptr;
    VideoMode = 0;
  }
};

// Blends at a weight that never reaches 0, so every iteration does the work.
void Steps(benchmark::State& state) {
  TFade fade;
  for (auto _ : state) {
    TZ_WipeBegin();
    TZ_WipeStep(7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(fade.frame.size()) * 12);
}

void BM_MemcpyThreeFrames(benchmark::State& state) {
  std::vector<uint32_t> a(size_t(WIDTH) * HEIGHT, 1), b(a.size(), 2), c(a.size());
  for (auto _ : state) {
    std::memcpy(c.data(), a.data(), c.size() * 4);
    std::memcpy(c.data(), b.data(), c.size() * 4);
    std::memcpy(a.data(), c.data(), c.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(a.size()) * 12);
}

void BM_WipeStepOneLoop(benchmark::State& state) {
  usemultithread = false;
  Steps(state);
}

void BM_WipeStepFourJobs(benchmark::State& state) {
  setenv("MOX_HEADLESS", "1", 1);
  PrintHook = Quiet;
  I_DetectCPU();
  MT_Init();
  usemultithread = true;
  Steps(state);
  usemultithread = false;
  MT_ShutDown();
}

}  // namespace

BENCHMARK(BM_MemcpyThreeFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WipeStepOneLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WipeStepFourJobs)->Unit(benchmark::kMicrosecond)->UseRealTime();
