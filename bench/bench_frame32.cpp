// The 32-bit frame of a corridor of 64 sectors at 1920 x 1080, walls, floors
// and ceilings from the 32-bit caches, against one memset of the same frame
// (the goal: within ten times of it).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_frame1080.h"

#include "../tests/render_soft/wall_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"

namespace {

constexpr int32_t WIDTH = FRAME1080_WIDTH, HEIGHT = FRAME1080_HEIGHT;

// The scene and the 32-bit tables once for every run of the benchmark.
void LoadScene() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  R_LoadWallSceneQuietly(Corridor(64));
  for (uint32_t i = 0; i < 256; i++) TranslatedPalette32[i] = 0xFF000000u | i * 0x010101u;
  R_InitPrecalc();
  R_Init32Cache();
}

void BM_Frame32(benchmark::State& state) {
  LoadScene();
  optimizedcolumnrendering = false;
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  R_SetWallSceneView32(WIDTH, HEIGHT, screen, frame32, 0);
  for (auto _ : state) {
    R_DrawWallScene(0, 16, 41, ANG90 + 0x04000000);
    benchmark::ClobberMemory();
  }
  state.counters["drawsegs"] = ds_p;
  ScreenBuffers[0] = nullptr;
  ScreenBuffer32 = nullptr;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame32.size() * 4));
}

}  // namespace

BENCHMARK(BM_MemsetFrame1080);
BENCHMARK(BM_Frame32);
