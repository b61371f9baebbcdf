// Whole player frames of a corridor of 64 sectors at 1920 x 1080, 8-bit and
// 32-bit, and the 32-bit frame looking up with fake look: the single-thread
// frame against the threaded frame on 8 processors (the goal: at least 5
// times faster), and both against one memset of the 32-bit frame (the goal:
// within 10 times of it).
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/render_soft/wall_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "bench_frame1080.h"
#include "bench_threadedworkers.h"
#include "render_soft/r_fake3d.h"
#include "world/p_player.h"

namespace {

// The corridor's view, set as the frame's view set-up would.
void SetupCorridorView(player_t*) {
  viewx = 0, viewy = 16 << 16, viewz = 41 << 16;
  viewangle = ANG90 + 0x04000000;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
}

struct TCorridorFrames {
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  TCorridorFrames() {
    R_LoadWallSceneQuietly(Corridor(64));
    for (uint32_t i = 0; i < 256; i++) TranslatedPalette32[i] = 0xFF000000u | i * 0x010101u;
    R_StartBenchFrameWorkers(SetupCorridorView);
  }
};

TCorridorFrames& Scene() {
  static TCorridorFrames scene;
  return scene;
}

// Arguments: depth (0 8-bit, 1 32-bit), threaded.
void BM_CorridorFrame(benchmark::State& state) {
  TCorridorFrames& scene = Scene();
  if (state.range(0) == 0) R_SetWallSceneView(FRAME1080_WIDTH, FRAME1080_HEIGHT, scene.screen);
  else R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, scene.screen, scene.frame32, 0);
  R_RenderBenchFrames(state, state.range(1) != 0);
}
BENCHMARK(BM_CorridorFrame)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"depth", "threaded"})->UseRealTime();

// Look 1440: zoomed, clipped by the look's table and every row stretched.
// Argument: threaded.
void BM_CorridorFrameLookingUp(benchmark::State& state) {
  TCorridorFrames& scene = Scene();
  R_InitFake3D();
  usefake3d = zaxisshift = true;
  player_t player{};
  player.look = 1440;
  viewplayer = &player;
  R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, scene.screen, scene.frame32, 0);
  usemultithread = state.range(0) != 0;
  R_SetRenderingFunctions();
  R_Fake3DRequestTable(&player);
  for (auto _ : state) {
    R_RenderPlayerFrame(nullptr);
    benchmark::ClobberMemory();
  }
  usemultithread = usefake3d = false;
  viewplayer = nullptr;
  R_SetRenderingFunctions();
  R_ShutDownFake3D();
  state.SetBytesProcessed(state.iterations() * int64_t{FRAME1080_WIDTH} * FRAME1080_HEIGHT * 4);
}
BENCHMARK(BM_CorridorFrameLookingUp)->Arg(0)->Arg(1)->ArgName("threaded")->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
