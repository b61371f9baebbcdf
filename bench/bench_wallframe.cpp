// The 8-bit frame of a corridor of 64 sectors at 640 x 400, walls, floors
// and ceilings, against one memset of the same frame: the baseline the later
// drawers are measured against.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/render_soft/wall_maps.h"
#include "../tests/render_soft/wall_scene.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400;

// The scene once for every run of the benchmark (the WAD file itself is
// removed at once; the directory keeps it open).
void LoadScene() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  R_LoadWallSceneQuietly(Corridor(64));
}

void BM_WallFrame(benchmark::State& state) {
  LoadScene();
  optimizedcolumnrendering = false;
  std::vector<uint8_t> screen;
  R_SetWallSceneView(WIDTH, HEIGHT, screen);
  for (auto _ : state) {
    R_DrawWallScene(0, 16, 41, ANG90 + 0x04000000);
    benchmark::ClobberMemory();
  }
  state.counters["drawsegs"] = ds_p;
  ScreenBuffers[0] = nullptr;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(screen.size()));
}

void BM_MemsetFrame8(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<size_t>(WIDTH) * HEIGHT);
  // Seen by the clobber: an optimiser may not drop the stores.
  benchmark::DoNotOptimize(frame.data());
  for (auto _ : state) {
    std::memset(frame.data(), 63, frame.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}

}  // namespace

BENCHMARK(BM_MemsetFrame8);
BENCHMARK(BM_WallFrame);
