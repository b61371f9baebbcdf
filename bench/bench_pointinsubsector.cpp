// Finding a point's subsector through the matrix against the plain BSP
// descent, over the same fixed points of a 64-room map; and building the
// matrix of a 16384-unit map against one descent per cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/world/room_grid.h"
#include "bench_maploader.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"
#include "world/r_geometry.h"
#include "world/r_matrix.h"

namespace {

void Quiet(const std::string&) {}

// Loads an 8 x 8 grid of rooms of the given size and builds its matrix.
void LoadRooms(int16_t size) {
  static int16_t loaded = 0;
  if (loaded == size) return;
  BenchLoadMap(RoomGrid(8, 8, size));
  const TPrintHook previous = PrintHook;
  PrintHook = Quiet;
  R_PrecalcPointInSubSector();
  PrintHook = previous;
  loaded = size;
}

// 4096 points over the map and a little beyond, from a fixed sequence.
const std::vector<fixed_t>& Points() {
  static std::vector<fixed_t> points;
  if (points.empty()) {
    uint32_t seed = 2024;
    for (int32_t i = 0; i < 2 * 4096; i++) {
      seed = seed * 1664525u + 1013904223u;
      points.push_back(static_cast<fixed_t>((seed >> 4) % (2200u << 16)) - (76 << 16));
    }
  }
  return points;
}

// Find is R_PointInSubSectorNum (matrix first) or R_DescendToSubsector.
template <int32_t (*Find)(fixed_t, fixed_t)>
void BM_PointInSubSector(benchmark::State& state) {
  LoadRooms(256);
  const std::vector<fixed_t>& p = Points();
  for (auto _ : state)
    for (size_t i = 0; i < p.size(); i += 2) benchmark::DoNotOptimize(Find(p[i], p[i + 1]));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.size() / 2));
}
BENCHMARK_TEMPLATE(BM_PointInSubSector, R_PointInSubSectorNum)->Name("BM_PointInSubSectorMatrix");
BENCHMARK_TEMPLATE(BM_PointInSubSector, R_DescendToSubsector)->Name("BM_PointInSubSectorDescent");

void BM_PrecalcMatrix16384(benchmark::State& state) {
  LoadRooms(2048);
  const TPrintHook previous = PrintHook;
  PrintHook = Quiet;
  for (auto _ : state) R_PrecalcPointInSubSector();
  PrintHook = previous;
  state.SetItemsProcessed(state.iterations() * MatrixWidth * MatrixHeight);
}
BENCHMARK(BM_PrecalcMatrix16384)->Unit(benchmark::kMillisecond);

// The baseline: one descent at each cell's corner, nothing verified or stored.
void BM_DescentPerCell16384(benchmark::State& state) {
  LoadRooms(2048);
  for (auto _ : state)
    for (int32_t row = 0; row < MatrixHeight; row++)
      for (int32_t column = 0; column < MatrixWidth; column++)
        benchmark::DoNotOptimize(R_DescendToSubsector(MatrixOriginX + (column << MATRIXCELLSHIFT),
                                                      MatrixOriginY + (row << MATRIXCELLSHIFT)));
  state.SetItemsProcessed(state.iterations() * MatrixWidth * MatrixHeight);
}
BENCHMARK(BM_DescentPerCell16384)->Unit(benchmark::kMillisecond);

}  // namespace
