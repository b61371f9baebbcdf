// Presenting a frame: the 8-bit to 32-bit conversion through the pixel-pair
// table against one palette lookup a pixel and against memcpy of the 32-bit
// frame, alone and split over the execute workers; and the SDL2 upload plus
// present with vsync off, which must stay far below one tic (28.6 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_window.h"
#include "Base/platform/sdl/i_sdlvideo.h"
#include "Base/v_palettes.h"

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 400})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

struct TFrame {
  std::vector<uint8_t> screen8;
  std::vector<uint32_t> screen32;
  explicit TFrame(const benchmark::State& state)
      : screen8(static_cast<size_t>(state.range(0) * state.range(1))), screen32(screen8.size()) {
    for (size_t i = 0; i < screen8.size(); i++) screen8[i] = static_cast<uint8_t>((i * 13) ^ (i >> 7));
    for (int32_t i = 0; i < 256; i++) ScreenPalette32[i] = 0x010203u * static_cast<uint32_t>(i);
    I_BuildPixelPairTable();
  }
  int64_t Bytes(const benchmark::State& state) const {
    return state.iterations() * static_cast<int64_t>(screen32.size()) * 4;
  }
};

void BM_PairTable(benchmark::State& state) {
  TFrame frame(state);
  for (auto _ : state) {
    I_ConvertPixelsPaired(frame.screen8.data(), frame.screen32.data(),
                          static_cast<int64_t>(frame.screen8.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(frame.Bytes(state));
}

void BM_PlainPalette(benchmark::State& state) {
  TFrame frame(state);
  for (auto _ : state) {
    const uint8_t* source = frame.screen8.data();
    uint32_t* dest = frame.screen32.data();
    for (size_t i = 0; i < frame.screen8.size(); i++) dest[i] = ScreenPalette32[source[i]];
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(frame.Bytes(state));
}

void BM_Memcpy32(benchmark::State& state) {
  TFrame frame(state);
  std::vector<uint32_t> copy(frame.screen32.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), frame.screen32.data(), copy.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(frame.Bytes(state));
}

void Quiet(const std::string&) {}

// The video output's own conversion on the headless body, split over the
// execute pool.
void BM_SplitOverWorkers(benchmark::State& state) {
  setenv("MOX_HEADLESS", "1", 1);
  PrintHook = Quiet;
  I_DetectCPU();
  MT_Init();
  ScreenWidth = static_cast<int32_t>(state.range(0));
  ScreenHeight = static_cast<int32_t>(state.range(1));
  TFrame frame(state);
  I_VideoScreenLinks.screen8 = frame.screen8.data();
  I_CreateMainWindow("bench", true, false, 0, 0);
  I_InitGraphics();
  usemultithread = true;
  for (auto _ : state) {
    I_ConvertScreen();
    benchmark::ClobberMemory();
  }
  usemultithread = false;
  I_ShutDownGraphics();
  I_VideoScreenLinks.screen8 = nullptr;
  MT_ShutDown();
  state.SetBytesProcessed(frame.Bytes(state));
}

// Upload plus present through an SDL2 renderer, vsync off; without a
// display SDL's dummy driver stands in.
void BM_Present(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  TSDLPresenter presenter;
  if (!window || !presenter.Open(window, false) || !presenter.SetTexture(width, height)) {
    state.SkipWithError(SDL_GetError());
  } else {
    TFrame frame(state);
    for (auto _ : state) presenter.Present(frame.screen32.data(), width, height, false);
    state.SetBytesProcessed(frame.Bytes(state));
  }
  presenter.Close();
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

BENCHMARK(BM_PairTable)->Name("Convert8to32/pairtable")->Apply(Sizes);
BENCHMARK(BM_PlainPalette)->Name("Convert8to32/palette256")->Apply(Sizes);
BENCHMARK(BM_SplitOverWorkers)->Name("Convert8to32/pairtable_split")->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_Memcpy32)->Name("memcpy32")->Apply(Sizes);
BENCHMARK(BM_Present)->Name("Present/sdl_vsync_off")->Apply(Sizes)->UseRealTime();
