// The 2D layer's full-frame work: a 320 x 200 work screen copied scaled into
// the 32-bit frame (alone and over the execute workers) and a 320 x 200
// picture drawn scaled over a 4K frame, against memcpy of one 32-bit frame
// and a naive scaling loop over the same pixels.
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
#include "Base/v_palettes.h"
#include "resources/v_copyrect.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"

namespace {

void Quiet(const std::string&) {}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

// Screens 0 and 4 and the 32-bit frame of one size, in 32-bit mode.
struct TFrame {
  std::vector<uint8_t> screen0, screen4;
  std::vector<uint32_t> screen32;
  explicit TFrame(const benchmark::State& state) {
    ScreenWidth = static_cast<int32_t>(state.range(0));
    ScreenHeight = static_cast<int32_t>(state.range(1));
    V_InitScaleTables();
    screen0.resize(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    screen32.resize(screen0.size());
    screen4.resize(320 * 200);
    for (size_t i = 0; i < screen4.size(); i++) screen4[i] = static_cast<uint8_t>((i * 13) ^ (i >> 7));
    for (int32_t i = 0; i < 256; i++) Palette32[i] = 0xFF000000u | (0x010203u * static_cast<uint32_t>(i));
    ScreenBuffers[0] = screen0.data();
    ScreenBuffers[4] = screen4.data();
    ScreenBuffer32 = screen32.data();
    VideoMode = 1;
  }
  ~TFrame() {
    ScreenBuffers[0] = ScreenBuffers[4] = nullptr;
    ScreenBuffer32 = nullptr;
    VideoMode = 0;
  }
  int64_t Bytes(const benchmark::State& state) const {
    return state.iterations() * static_cast<int64_t>(screen32.size()) * 4;
  }
};

// Runs `work` once an iteration and counts one 32-bit frame of bytes each.
template <class F>
void Measure(benchmark::State& state, const TFrame& frame, F work) {
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(frame.Bytes(state));
}

void BM_MemcpyFrame32(benchmark::State& state) {
  TFrame frame(state);
  std::vector<uint32_t> copy(frame.screen32.size());
  Measure(state, frame, [&] { std::memcpy(copy.data(), frame.screen32.data(), copy.size() * 4); });
}

void BM_CopyRect8To32(benchmark::State& state) {
  TFrame frame(state);
  Measure(state, frame, [] { V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true); });
}

void BM_CopyRect8To32Threads(benchmark::State& state) {
  setenv("MOX_HEADLESS", "1", 1);
  PrintHook = Quiet;
  I_DetectCPU();
  MT_Init();
  {
    TFrame frame(state);
    usemultithread = true;
    Measure(state, frame, [] { V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true); });
    usemultithread = false;
  }
  MT_ShutDown();
}

// A 320 x 200 picture of one post per column, drawn scaled over the frame.
std::vector<uint8_t> FullPicture() {
  std::vector<uint8_t> bytes(8 + 4 * 320);
  bytes[0] = 320 & 255;
  bytes[1] = 320 >> 8;
  bytes[2] = 200;
  for (int32_t c = 0; c < 320; c++) {
    const size_t at = bytes.size();
    std::memcpy(bytes.data() + 8 + 4 * c, &at, 4);
    bytes.insert(bytes.end(), {0, 200, 0});
    for (int32_t r = 0; r < 200; r++) bytes.push_back(static_cast<uint8_t>(1 + (c + r) % 250));
    bytes.insert(bytes.end(), {0, 255});
  }
  return bytes;
}

void BM_DrawPatchScaled(benchmark::State& state) {
  TFrame frame(state);
  const std::vector<uint8_t> picture = FullPicture();
  const TPatchRef ref(picture.data(), static_cast<int64_t>(picture.size()));
  Measure(state, frame, [&] { V_DrawPatch(0, 0, 0, ref, true); });
}

// The baseline of the scaled picture: the same 320 x 200 pixels as a flat
// buffer, scaled row by row through the palette the naive way.
void BM_NaiveScaledPicture(benchmark::State& state) {
  TFrame frame(state);
  std::vector<uint8_t> flat(320 * 200);
  for (int32_t c = 0; c < 320; c++)
    for (int32_t r = 0; r < 200; r++) flat[static_cast<size_t>(r * 320 + c)] = static_cast<uint8_t>(1 + (c + r) % 250);
  const int64_t w = ScreenWidth, h = ScreenHeight;
  Measure(state, frame, [&] {
    for (int64_t y = 0; y < h; y++) {
      const uint8_t* row = flat.data() + (y * 200 / h) * 320;
      uint32_t* dest = frame.screen32.data() + y * w;
      for (int64_t x = 0; x < w; x++) dest[x] = Palette32[row[x * 320 / w]];
    }
  });
}

}  // namespace

BENCHMARK(BM_MemcpyFrame32)->Apply(Sizes);
BENCHMARK(BM_CopyRect8To32)->Apply(Sizes);
BENCHMARK(BM_CopyRect8To32Threads)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_NaiveScaledPicture)->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPatchScaled)->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
