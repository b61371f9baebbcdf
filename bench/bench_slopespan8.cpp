// The 8-bit sloped-flat span drawers on 1920-pixel spans of a 256 x 256
// flat, against a plain loop of each rule that draws the same pixels one at
// a time.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "render_soft/r_slopespan8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// SHIFT is 6 + 2 = 8, so a flat is 256 texels on a side and holds 1 << 16 = 65536 bytes.
constexpr int32_t WIDTH = 1920, CODE = 2, SHIFT = 6 + CODE;

struct TSlopeScene {
  std::vector<uint8_t> frame = std::vector<uint8_t>(WIDTH);
  std::vector<uint8_t> flat = std::vector<uint8_t>(size_t{1} << (2 * SHIFT));
  std::array<uint8_t, 256> colormap{};
  std::array<fixed_t, 128> ripple{};
  TSlopeScene() {
    for (size_t i = 0; i < flat.size(); i++) flat[i] = static_cast<uint8_t>(i * 13);
    for (int32_t i = 0; i < 256; i++) colormap[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    // The factor i % 17 - 8 runs from -8 to 8 and 0x6000 is 0.375 in 16.16 fixed point, so the
    // entries run from -3 to 3 texels.
    for (int32_t i = 0; i < 128; i++) ripple[static_cast<size_t>(i)] = (i % 17 - 8) * 0x6000;
    // The globals set from here on point into this object, which has to outlive every draw;
    // Scene() keeps it as a static for that reason.
    viewrowstart8 = {frame.data()};
    viewcolumnoffset.resize(WIDTH);
    for (int32_t x = 0; x < WIDTH; x++) viewcolumnoffset[static_cast<size_t>(x)] = x;
    SpanDrawerState& s = spanstate;
    s = SpanDrawerState{};
    s.span_source = flat.data();
    s.span_flatsize = CODE;
    s.span_colormap = colormap.data();
    s.span_x2 = WIDTH - 1;
    s.span_xfrac = 0x123456;
    s.span_yfrac = 0x7654321;
    s.span_xstep = 0x13579;
    s.span_ystep = -0x8642;
    s.span_ripple = ripple.data();
  }
};

TSlopeScene& Scene() {
  static TSlopeScene scene;
  return scene;
}

// The plain loop; RIPPLE moves each coordinate by the stretched ripple.
template <bool RIPPLE>
void PlainLoop() {
  const SpanDrawerState& s = spanstate;
  constexpr uint32_t M = SHIFT - 6, MASK = (1u << SHIFT) - 1;
  uint8_t* row = Scene().frame.data();
  // The coordinates are unsigned so that the negative ystep and any overflow wrap modulo 2^32,
  // which signed arithmetic would leave undefined.
  uint32_t u = static_cast<uint32_t>(s.span_xfrac), v = static_cast<uint32_t>(s.span_yfrac);
  for (int32_t x = s.span_x1; x <= s.span_x2; x++) {
    uint32_t su = u, sv = v;
    if (RIPPLE) {
      // Each axis is displaced by the other one's unshifted coordinate, so both lookups use u and
      // v, not su and sv. With M = 2 an entry covers 4 texels and its offset grows fourfold: entry
      // 0, -3 texels, becomes -12.
      sv += static_cast<uint32_t>(s.span_ripple[(u >> (16 + M)) & 127]) * (1u << M);
      su += static_cast<uint32_t>(s.span_ripple[(v >> (16 + M)) & 127]) * (1u << M);
    }
    // The row of the flat goes in the high bits. Without ripple the first pixel has v = 0x65 and u
    // = 0x12, so index 101 * 256 + 18 = 25874, texel 234 and colour 255 - 234 = 21.
    row[x] = s.span_colormap[s.span_source[((sv >> 16) & MASK) << SHIFT | ((su >> 16) & MASK)]];
    u += static_cast<uint32_t>(s.span_xstep);
    v += static_cast<uint32_t>(s.span_ystep);
  }
}

template <void (*DRAW)()>
void BM_Span(benchmark::State& state) {
  // Builds the scene and fills spanstate before the clock starts.
  Scene();
  for (auto _ : state) {
    DRAW();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * WIDTH);
}

}  // namespace

BENCHMARK(BM_Span<PlainLoop<false>>)->Name("BM_PlainSlopeLoop8");
BENCHMARK(BM_Span<R_DrawSlopeSpan8>)->Name("BM_DrawSlopeSpan8");
BENCHMARK(BM_Span<PlainLoop<true>>)->Name("BM_PlainSlopeRippleLoop8");
BENCHMARK(BM_Span<R_DrawSlopeRippleSpan8>)->Name("BM_DrawSlopeRippleSpan8");
