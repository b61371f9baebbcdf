// Whole 32-bit player frames at 1920 x 1080 of the sloped rooms (a floor
// rising under a falling ceiling, a rotated floor falling the other way, a
// rippling floor, their sloped walls): one thread against 8 processors (the
// goal: at least 5 times faster), runs of 16 against every pixel exact, and
// both against one memset of the frame (the goal: within 10 times of it).
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/render_soft/slope_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "bench_frame1080.h"
#include "bench_threadedworkers.h"

namespace {

void SetupSlopeView(player_t*) {
  viewx = 0, viewy = -200 << 16, viewz = 96 << 16;
  viewangle = ANG90;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
}

struct TSlopeFrames {
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  TSlopeFrames() {
    R_LoadWallSceneQuietly(SlopedRooms());
    SlopeTheRooms();
    for (uint32_t i = 0; i < 256; i++) TranslatedPalette32[i] = 0xFF000000u | i * 0x010101u;
    R_StartBenchFrameWorkers(SetupSlopeView);
    R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, screen, frame32, 0);
  }
};

void LoadScene() { static TSlopeFrames scene; }

// Arguments: threaded, precise.
void BM_SlopeFrame32(benchmark::State& state) {
  LoadScene();
  preciseslopedrawing = state.range(1) != 0;
  R_RenderBenchFrames(state, state.range(0) != 0);
  preciseslopedrawing = false;
}
BENCHMARK(BM_SlopeFrame32)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"threaded", "precise"})->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
