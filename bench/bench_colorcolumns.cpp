// Solid-colour blocks of widths 1 to 64 on a 1920 x 1080 32-bit view: the
// fixed-width members through R_DrawColorColumn32 against a plain fill of the
// same rows in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "Base/v_palettes.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_colorcolumns.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "resources/v_video.h"

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080, kRows = 96;

struct TView {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight);
  TView() {
    R_InitPrecalc();
    // In bytes, not pixels: 1920 * 4 = 7680.
    Screen32Pitch = kWidth * 4;
    viewrowstart32.clear();
    // The row pointers lead into pixels, so the view must live as long as anything draws through
    // them; View() keeps it in a static for that.
    for (int32_t y = 0; y < kHeight; y++) viewrowstart32.push_back(pixels.data() + static_cast<size_t>(y) * kWidth);
    viewcolumnoffset.resize(kWidth);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    for (uint32_t i = 0; i < 256; i++) Palette32[i] = i * 0x010203u;
  }
};

TView& View() {
  static TView view;
  return view;
}

// The drawer takes its colour through a pointer, so the index needs an address that lasts.
uint8_t colour = 77;

// Blocks at every column step across the view, kRows rows each.
void BM_ColorColumn32(benchmark::State& state) {
  View();
  const auto width = static_cast<int32_t>(state.range(0));
  ColumnDrawerState& c = columnstate;
  c.col_source = &colour;
  c.col_light32 = 0xC000;
  c.col_width = width;
  for (auto _ : state) {
    // Width 1 gives 32 blocks, the last at x = 1891; width 64 gives 31, as a block there would
    // cross the right edge.
    for (int32_t x = 0; x + width <= kWidth; x += 61) {
      c.col_x = x;
      // Staggers the blocks down the view. The top is at most 983, so the last row is at most 1078
      // and stays inside the 1080.
      c.col_yl = x % (kHeight - kRows);
      // The last row is inclusive, hence the - 1 for 96 rows.
      c.col_yh = c.col_yl + kRows - 1;
      R_DrawColorColumn32();
    }
    benchmark::ClobberMemory();
  }
}

void BM_PlainRowFill(benchmark::State& state) {
  View();
  const auto width = static_cast<int32_t>(state.range(0));
  const uint32_t pixel = Palette32[colour];
  for (auto _ : state) {
    for (int32_t x = 0; x + width <= kWidth; x += 61) {
      // Same columns and rows as the drawer's loop, so both write equally many pixels.
      const int32_t top = x % (kHeight - kRows);
      for (int32_t y = top; y < top + kRows; y++) std::fill_n(viewrowstart32[static_cast<size_t>(y)] + x, width, pixel);
    }
    benchmark::ClobberMemory();
  }
}

// 65 is one past the widest of the widths 1 to 64. Both benchmarks need the same list to be
// compared pair by pair.
BENCHMARK(BM_PlainRowFill)->Arg(1)->Arg(4)->Arg(16)->Arg(33)->Arg(64)->Arg(65);
BENCHMARK(BM_ColorColumn32)->Arg(1)->Arg(4)->Arg(16)->Arg(33)->Arg(64)->Arg(65);

}  // namespace
