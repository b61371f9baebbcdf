// Sprite clipping's walk over the drawsegs near a sprite: through
// R_DrawSegsForRange against the whole table in the same run, on a frame of
// 4096 random drawsegs; and range z-buffer lookups in lists of 1, 4 and 16.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "render_soft/core/r_view.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_zbuffer.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400;

struct TRange {
  int32_t x1, x2;
};

// A frame of drawsegs and 256 sprite ranges, mostly narrow, as in play.
struct TDrawSegFrame {
  std::array<TRange, 256> sprites{};
  TDrawSegFrame() {
    std::mt19937 random(4096);
    viewwidth = WIDTH;
    centerx = WIDTH / 2;
    R_ClearDrawSegs();
    static int16_t masked[1];
    for (int32_t i = 0; i < 4096; i++) {
      drawseg_t* ds = R_NewDrawSeg();
      *ds = drawseg_t{};
      ds->x1 = static_cast<int32_t>(random() % WIDTH);
      ds->x2 = std::min(WIDTH - 1, ds->x1 + static_cast<int32_t>(random() % 48));
      ds->silhouette = static_cast<int32_t>(random() % 4);
      ds->maskedtexturecol = random() % 8 == 0 ? masked : nullptr;
      ds_p++;
    }
    R_BuildDrawSegBuckets();
    for (TRange& r : sprites) {
      r.x1 = static_cast<int32_t>(random() % WIDTH);
      r.x2 = std::min(WIDTH - 1, r.x1 + static_cast<int32_t>(random() % 64));
    }
  }
  ~TDrawSegFrame() { R_ClearDrawSegs(); }
};

// What a clip walk does per drawseg: skip those off the range or not needed.
int32_t Walk(drawseg_t* const* list, int32_t count, const TRange& r) {
  int32_t clipping = 0;
  for (int32_t i = count - 1; i >= 0; i--) {
    const drawseg_t* ds = list[i];
    if (ds->x1 > r.x2 || ds->x2 < r.x1 || ds->notneeded) continue;
    clipping++;
  }
  return clipping;
}

void BM_ClipWalkThroughBuckets(benchmark::State& state) {
  TDrawSegFrame frame;
  for (auto _ : state)
    for (const TRange& r : frame.sprites) {
      drawseg_t* const* list = nullptr;
      int32_t count = 0;
      R_DrawSegsForRange(r.x1, r.x2, list, count);
      benchmark::DoNotOptimize(Walk(list, count, r));
    }
}
BENCHMARK(BM_ClipWalkThroughBuckets);

void BM_ClipWalkThroughWholeTable(benchmark::State& state) {
  TDrawSegFrame frame;
  for (auto _ : state)
    for (const TRange& r : frame.sprites) benchmark::DoNotOptimize(Walk(DrawSegTable, ds_p, r));
}
BENCHMARK(BM_ClipWalkThroughWholeTable);

// Every pixel of a 640 x 400 view looked up, each column holding `length`
// ranges.
void BM_ZBufferLookup(benchmark::State& state) {
  const int32_t length = static_cast<int32_t>(state.range(0));
  R_InitZBuffer();
  viewwidth = WIDTH;
  viewheight = HEIGHT;
  const int32_t rows = HEIGHT / length;
  for (int32_t x = 0; x < WIDTH; x++)
    for (int32_t k = 0; k < length; k++)
      *R_ZBufferNewRange(&zbuffercolumns[x]) = {k * rows, k * rows + rows - 1, static_cast<uint32_t>(1000 + x + k), nullptr};
  for (int32_t y = 0; y < HEIGHT; y++) *R_ZBufferNewRange(&zbufferrows[y]) = {0, WIDTH - 1, 900, nullptr};
  for (auto _ : state)
    for (int32_t y = 0; y < HEIGHT; y++)
      for (int32_t x = 0; x < WIDTH; x++) benchmark::DoNotOptimize(R_ZBufferLookup(x, y));
  R_ShutDownZBuffer();
}
BENCHMARK(BM_ZBufferLookup)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
