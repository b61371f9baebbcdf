// The walls of a 1920 x 1080 32-bit frame of a corridor of 64 sectors, drawn
// by the seg loops of each delivery: direct, batched as batches close, and
// batched for a pool of 1 or 8 workers; each with and without depth records,
// and unsplit (kinds 0 to 3) or cut at a hand-built 3D-floor window over rows
// 300..700 (kinds 4 to 7); against one memset of the frame in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/render_soft/wall_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "Base/m_defaults.h"
#include "bench_frame1080.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_zbuffer.h"

namespace {

struct TCorridor {
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  std::vector<int16_t> windowtop = std::vector<int16_t>(FRAME1080_WIDTH, 300);
  std::vector<int16_t> windowbottom = std::vector<int16_t>(FRAME1080_WIDTH, 700);
  slabclip_t window{nullptr, windowtop.data(), windowbottom.data()};
  TCorridor() {
    R_LoadWallSceneQuietly(Corridor(64));
    R_InitPrecalc();
    R_Init32Cache();
    R_InitZBuffer();
    R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, screen, frame32, 0);
  }
};

TCorridor& Scene() {
  static TCorridor scene;
  return scene;
}

// The walk alone: every wall range through the group's seg loops.
void DrawWalls(bool pooled) {
  viewx = 0, viewy = 16 << 16, viewz = 41 << 16;
  viewangle = ANG90 + 0x04000000;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
  R_SelectSegLoops();
  R_ClearSolidColumnRanges();
  R_ClearDrawSegs();
  R_ClearWallScales();
  R_ClearVisplanes();
  if (usezbuffer) R_ClearZBuffer();
  if (pooled) R_ResetWallBatches32();
  R_WalkBSPNode(NumNodes - 1);
  if (pooled) {
    R_ExecuteWallBatches32();
    R_WaitWallBatches32();
  }
}

// Delivery 0 direct, 1 batched, 2 batched on a pool of 1 worker, 3 on a
// pool of 8.
void BM_SegLoopWalls32(benchmark::State& state) {
  TCorridor& scene = Scene();
  const int32_t delivery = static_cast<int32_t>(state.range(0));
  optimizedcolumnrendering = delivery > 0;
  usezbuffer = state.range(1) != 0;
  usemultithread = delivery >= 2;
  force_numwallrenderingthreads_32bit = delivery == 3 ? 8 : 1;
  CurrentSlabClip = state.range(2) ? &scene.window : nullptr;
  R_InitWallsCache32();
  for (auto _ : state) {
    DrawWalls(usemultithread);
    benchmark::ClobberMemory();
  }
  R_ShutDownWallsCache32();
  CurrentSlabClip = nullptr;
  usemultithread = false;
  usezbuffer = false;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame32.size() * 4));
}
BENCHMARK(BM_SegLoopWalls32)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->ArgNames({"delivery", "depth", "window"})
    ->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
