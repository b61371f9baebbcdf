// A trace to the first solid wall across the 50 x 50 room grid (10,000
// one-sided lines), against the bare walk over the same blockmap cells that
// only counts their lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench_maploader.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_maputl.h"
#include "world/tz_walls.h"

namespace {

constexpr fixed_t X1 = 32 << FRACBITS, Y1 = 1000 << FRACBITS;
constexpr fixed_t X2 = 3168 << FRACBITS, Y2 = 1040 << FRACBITS;
constexpr fixed_t MARGIN = 64 << FRACBITS;

void LoadRooms() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  BenchLoadMap(RoomGrid(50, 50, 64));
}

void BM_TraceToSolidWall(benchmark::State& state) {
  LoadRooms();
  for (auto _ : state) {
    fixed_t x = X2, y = Y2, z = 0;
    TZ_TraceToSolidWall(X1, Y1, 0, x, y, z);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceToSolidWall);

int64_t counted = 0;
bool CountLine(line_t*) {
  counted++;
  return true;
}

// The baseline: the same cells, every line visited once and counted.
void BM_BlockLinesWalk(benchmark::State& state) {
  LoadRooms();
  const fixed_t box[4] = {std::max(Y1, Y2) + MARGIN, std::min(Y1, Y2) - MARGIN, std::min(X1, X2) - MARGIN,
                          std::max(X1, X2) + MARGIN};
  const blockrange_t cells = P_BlockRangeOfBox(box);
  for (auto _ : state) {
    ++checkstamp;
    for (int32_t bx = std::max(cells.left, 0); bx <= std::min(cells.right, BlockMapWidth - 1); ++bx)
      for (int32_t by = std::max(cells.bottom, 0); by <= std::min(cells.top, BlockMapHeight - 1); ++by)
        P_IterateBlockLines(bx, by, CountLine);
    benchmark::DoNotOptimize(counted);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlockLinesWalk);

}  // namespace
