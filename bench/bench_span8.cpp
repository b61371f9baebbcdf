// R_DrawFlatSpan8 over full-width spans of a 640 x 400 frame, against a
// plain loop that draws the same texels one pixel at a time.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/r_span8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "resources/v_video.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400;

// Owns the pixels and tables and points the renderer's global state at them, so a scene has to
// outlive every draw made with it, and two scenes must not be alive at once.
struct TSpanScene {
  std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint8_t> flat = std::vector<uint8_t>(64 * 64);
  std::array<uint8_t, 256> colormap{};
  TSpanScene() {
    // The cast keeps the low 8 bits; 13 is odd, so 256 texels in a row take 256 different values.
    for (size_t i = 0; i < flat.size(); i++) flat[i] = static_cast<uint8_t>(i * 13);
    for (int32_t i = 0; i < 256; i++) colormap[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    ScreenWidth = WIDTH;
    ScreenHeight = HEIGHT;
    ScreenBuffers[0] = frame.data();
    R_InitViewBuffer(WIDTH, HEIGHT);
    spanstate = SpanDrawerState{};
    spanstate.span_source = flat.data();
    spanstate.span_colormap = colormap.data();
    spanstate.span_x1 = 0;
    // The end is inclusive: 0 to 639 is 640 pixels.
    spanstate.span_x2 = WIDTH - 1;
    // Steps in 16.16 fixed point: about 1.21 texels across and 0.52 texels backwards per pixel, so
    // a 640-pixel span wraps around the 64-texel flat about 12 times.
    spanstate.span_xstep = 0x13579;
    spanstate.span_ystep = -0x8642;
  }
  // The frame is freed right after this body, so the global must not keep pointing at it.
  ~TSpanScene() { ScreenBuffers[0] = nullptr; }
};

void BM_DrawFlatSpan8(benchmark::State& state) {
  TSpanScene scene;
  for (auto _ : state) {
    for (int32_t y = 0; y < HEIGHT; y++) {
      spanstate.span_y = y;
      spanstate.span_yfrac = y << 16;
      R_DrawFlatSpan8();
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size()));
}

void BM_NaiveFlatSpan8(benchmark::State& state) {
  TSpanScene scene;
  const SpanDrawerState& s = spanstate;
  for (auto _ : state) {
    for (int32_t y = 0; y < HEIGHT; y++) {
      // Unsigned, so stepping v below zero wraps with a defined result: 0 - 0x8642 gives
      // 0xFFFF79BE, whose upper half masked with 63 is texel row 63.
      uint32_t u = static_cast<uint32_t>(s.span_xfrac), v = static_cast<uint32_t>(y << 16);
      uint8_t* row = scene.frame.data() + static_cast<size_t>(y) * WIDTH;
      for (int32_t x = s.span_x1; x <= s.span_x2; x++) {
        row[x] = s.span_colormap[s.span_source[((v >> 16) & 63) * 64 + ((u >> 16) & 63)]];
        u += static_cast<uint32_t>(s.span_xstep);
        v += static_cast<uint32_t>(s.span_ystep);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size()));
}

}  // namespace

BENCHMARK(BM_NaiveFlatSpan8);
BENCHMARK(BM_DrawFlatSpan8);
