// Frame interpolation of a 10,000-line map (2,500 moving sectors, every line
// a special with two sides): one store, interpolate and restore, against a
// memcpy of the recorded values.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/i_clock.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/core/r_renderhooks.h"
#include "world/p_level.h"
#include "world/p_player.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t LINES = 10000, SECTORS = 2500;

int32_t benchtic = 0;

struct TInterpolationMap {
  std::vector<sector_t> sectors = std::vector<sector_t>(SECTORS);
  std::vector<side_t> sides = std::vector<side_t>(2 * LINES);
  std::vector<line_t> lines = std::vector<line_t>(LINES);
  TInterpolationMap() {
    for (int32_t i = 0; i < LINES; i++) {
      lines[i].Special = 1;
      lines[i].sidenum[0] = 2 * i;
      lines[i].sidenum[1] = 2 * i + 1;
    }
    Sectors = sectors.data();
    NumSectors = SECTORS;
    Sides = sides.data();
    NumSides = 2 * LINES;
    Lines = lines.data();
    NumLines = LINES;
    P_InitThinkers();
    R_RenderHooks.GameTic = [] { return benchtic; };
    I_SetFakeClockForTests(0);
    I_GetFracTics();
    I_AdvanceFakeClock(14'285'715);  // half a tic
    R_InitInterpolations();
  }
  // The next tic: every sector and side moved.
  void Move() {
    ++benchtic;
    for (sector_t& s : sectors) s.FloorHeight = (benchtic & 63) << 16;
    for (side_t& s : sides) s.TextureOffset = (benchtic & 31) << 16;
  }
};

TInterpolationMap& Map() {
  static TInterpolationMap map;
  return map;
}

void BM_StoreInterpolateRestore(benchmark::State& state) {
  TInterpolationMap& map = Map();
  map.Move();
  R_StoreInterpolationData();
  for (auto _ : state) {
    map.Move();
    R_StoreInterpolationData();
    if (!R_InterpolateFrame()) state.SkipWithError("no interpolation");
    R_RestoreInterpolationData();
    benchmark::ClobberMemory();
  }
  state.counters["items"] = R_InterpolationItemCount();
}
BENCHMARK(BM_StoreInterpolateRestore);

// The baseline: the recorded values copied once.
void BM_MemcpyRecordedValues(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(SECTORS * 7 + LINES * 2 * 2 + 9) * sizeof(int32_t);
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    // Escaped, or the optimiser drops a copy nothing reads.
    benchmark::DoNotOptimize(to.data());
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyRecordedValues);

}  // namespace
