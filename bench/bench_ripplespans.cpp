// The liquid and stored span drawers on 1920-pixel spans of a 64 x 64 flat,
// against a plain loop of the ripple rule that draws the same pixels one at a
// time; and the stored 32-bit liquid drawer on 8 threads (a row each)
// against 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/r_ripple32.h"
#include "render_soft/r_span8.h"
#include "render_soft/r_state.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"

namespace {

// ROWS is also the larger thread count of the threaded benchmark below, so each thread index has a
// record and a screen row of its own.
constexpr int32_t WIDTH = 1920, ROWS = 8;

// The global row tables and spanstate keep raw pointers into these vectors and the colormap array.
// The scene must therefore stay where it was built, and its vectors must keep their size, as long
// as a drawer may run.
struct TRippleScene {
  std::vector<uint8_t> frame8 = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * ROWS);
  std::vector<uint32_t> frame32 = std::vector<uint32_t>(static_cast<size_t>(WIDTH) * ROWS);
  std::vector<uint8_t> flat8 = std::vector<uint8_t>(64 * 64);
  std::vector<uint32_t> flat32 = std::vector<uint32_t>(64 * 64);
  std::array<uint8_t, 256> colormap{};
  TRippleScene() {
    for (size_t i = 0; i < flat8.size(); i++) {
      // The products are cut to the width of a texel, so the 8-bit flat wraps: texel 20 gives 260,
      // stored as 4. Neighbouring texels differ, so a wrong index shows up as a wrong colour.
      flat8[i] = static_cast<uint8_t>(i * 13);
      flat32[i] = static_cast<uint32_t>(i * 0x010305);
    }
    for (int32_t i = 0; i < 256; i++) colormap[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    R_InitPrecalc();
    R_InitRippleEffects();
    R_InitZBuffer();
    // Rows are appended below, so entries left from an earlier view would stay in front and row y
    // would no longer be found at index y.
    viewrowstart8.clear();
    viewrowstart32.clear();
    viewcolumnoffset.resize(WIDTH);
    for (int32_t x = 0; x < WIDTH; x++) viewcolumnoffset[static_cast<size_t>(x)] = x;
    for (int32_t y = 0; y < ROWS; y++) {
      viewrowstart8.push_back(frame8.data() + y * WIDTH);
      viewrowstart32.push_back(frame32.data() + y * WIDTH);
      // The two record calls take no arguments and work from spanstate, so the row's state has to
      // be set first. One state serves both depths because it carries both flats.
      SetSpanState(y);
      records8[static_cast<size_t>(y)] = R_SpanStateRecord8();
      records32[static_cast<size_t>(y)] = R_SpanStateRecord32();
    }
  }
  // Row y's span of both flats, lit at a third below full.
  void SetSpanState(int32_t y) const {
    SpanDrawerState& s = spanstate;
    // Starting from a default state keeps fields of an earlier span from leaking into this one.
    s = SpanDrawerState{};
    s.span_source = flat8.data();
    s.span_source32 = flat32.data();
    s.span_colormap = colormap.data();
    // The plain 32-bit loop shifts this right by 8 to get 168, and 168/256 is about 0.66 of full
    // light.
    s.span_light32 = 0xA800;
    s.span_y = y;
    // The last column is inclusive, as the loops run while x <= x2.
    s.span_x2 = WIDTH - 1;
    s.span_xfrac = 0x123456;
    // Each row starts one texel further down the flat than the row before.
    s.span_yfrac = y << 16;
    // In 16.16 fixed point the steps are about 1.21 texels across and -0.52 down for each pixel.
    // Over 1920 pixels u moves some 2321 texels, so the span wraps round the 64-texel flat about
    // 36 times.
    s.span_xstep = 0x13579;
    s.span_ystep = -0x8642;
    // RuleIndex masks its lookups to 0..127, so from this start it reads entries 896 to 1023 of
    // the table.
    s.span_ripple = RippleTable + 7 * 128;
    s.span_depth = 0x40000000;
  }
  std::array<storedspan_t, ROWS> records8{}, records32{};
};

// Built on the first call and kept until exit. The language makes other threads wait while a
// function's static is being initialised, so the threaded benchmark can call this from all its
// threads at once.
TRippleScene& Scene() {
  static TRippleScene scene;
  return scene;
}

// The texel index of the rule, spelled out.
uint32_t RuleIndex(uint32_t u, uint32_t v, const fixed_t* ripple) {
  // Each coordinate is shifted by the ripple entry picked by the other one. With zero ripple, u at
  // texel 70 and v at texel 3 give row 3, column 6 and index 198. Unsigned sums wrap, so an offset
  // of minus one texel at 0 lands on 63.
  const uint32_t row = ((v + static_cast<uint32_t>(ripple[(u >> 16) & 127])) >> 16) & 63;
  const uint32_t column = ((u + static_cast<uint32_t>(ripple[(v >> 16) & 127])) >> 16) & 63;
  return row * 64 + column;
}

// The callable draws one span per iteration, and the clobber keeps the compiler from dropping its
// pixel stores. The byte count is that of the pixels written, so 8-bit and 32-bit rates are not in
// the same unit of pixels.
template <typename Draw>
void Run(benchmark::State& state, Draw draw, int64_t bytes) {
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_PlainRippleLoop8(benchmark::State& state) {
  const storedspan_t r = Scene().records8[0];
  uint8_t* row = Scene().frame8.data();
  const auto* source = static_cast<const uint8_t*>(r.source);
  Run(state, [&] {
    uint32_t u = r.xfrac, v = r.yfrac;
    for (int32_t x = r.x1; x <= r.x2; x++, u += static_cast<uint32_t>(r.xstep), v += static_cast<uint32_t>(r.ystep))
      row[x] = r.colormap[source[RuleIndex(u, v, r.ripple)]];
  }, WIDTH);
}

void BM_DrawRippleSpan8(benchmark::State& state) {
  // This drawer takes no record, so the state must be set here: building the scene leaves
  // spanstate at the last row, 7.
  Scene().SetSpanState(0);
  Run(state, [] { R_DrawRippleSpan8(); }, WIDTH);
}

// Gets the same record as the stored ripple drawer, so the two times differ by the drawer and not
// by the span.
void BM_DrawStoredFlatSpan8(benchmark::State& state) {
  const storedspan_t r = Scene().records8[0];
  Run(state, [&] { R_DrawStoredFlatSpan8(&r); }, WIDTH);
}

void BM_DrawStoredRippleSpan8(benchmark::State& state) {
  const storedspan_t r = Scene().records8[0];
  Run(state, [&] { R_DrawStoredRippleSpan8(&r); }, WIDTH);
}

void BM_PlainRippleLoop32(benchmark::State& state) {
  const storedspan_t r = Scene().records32[0];
  uint32_t* row = Scene().frame32.data();
  const auto* source = static_cast<const uint32_t*>(r.source);
  // The cap matters at full light: 0x10000 >> 8 would be 256, and becomes 255.
  const uint32_t level = std::min<uint32_t>(static_cast<uint32_t>(r.light) >> 8, 255);
  Run(state, [&] {
    uint32_t u = r.xfrac, v = r.yfrac;
    for (int32_t x = r.x1; x <= r.x2; x++, u += static_cast<uint32_t>(r.xstep), v += static_cast<uint32_t>(r.ystep)) {
      const uint32_t t = source[RuleIndex(u, v, r.ripple)];
      // Each channel is scaled on its own and the top byte ends up zero. At level 168 a channel of
      // 200 becomes 33600 >> 8, which is 131.
      row[x] = (((t >> 16 & 255) * level) >> 8) << 16 | (((t >> 8 & 255) * level) >> 8) << 8 | ((t & 255) * level) >> 8;
    }
  }, WIDTH * 4);
}

void BM_DrawRippleSpan32(benchmark::State& state) {
  Scene().SetSpanState(0);
  Run(state, [] { R_DrawRippleSpan32(); }, WIDTH * 4);
}

// Against an empty z-buffer: every pixel tested, every pixel drawn.
void BM_DrawRippleSpan32Z(benchmark::State& state) {
  Scene().SetSpanState(0);
  Run(state, [] { R_DrawRippleSpan32Z(); }, WIDTH * 4);
}

void BM_DrawStoredRippleSpan32(benchmark::State& state) {
  const storedspan_t r = Scene().records32[0];
  Run(state, [&] { R_DrawStoredRippleSpan32(&r); }, WIDTH * 4);
}

// Each thread draws the record of its own row.
void BM_DrawStoredRippleSpan32Threads(benchmark::State& state) {
  // Thread indices run from 0 to one below the thread count, so they stay inside the ROWS records.
  const storedspan_t r = Scene().records32[static_cast<size_t>(state.thread_index())];
  Run(state, [&] { R_DrawStoredRippleSpan32(&r); }, WIDTH * 4);
}

}  // namespace

BENCHMARK(BM_PlainRippleLoop8);
BENCHMARK(BM_DrawRippleSpan8);
BENCHMARK(BM_DrawStoredFlatSpan8);
BENCHMARK(BM_DrawStoredRippleSpan8);
BENCHMARK(BM_PlainRippleLoop32);
BENCHMARK(BM_DrawRippleSpan32);
BENCHMARK(BM_DrawRippleSpan32Z);
BENCHMARK(BM_DrawStoredRippleSpan32);
// Wall time is the base here, with the bytes of all threads added up, so the 8-thread rate over
// the 1-thread rate shows how well the drawing scales.
BENCHMARK(BM_DrawStoredRippleSpan32Threads)->Threads(1)->Threads(ROWS)->UseRealTime();
