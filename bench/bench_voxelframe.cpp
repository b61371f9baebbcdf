// Whole 32-bit player frames at 1920 x 1080 of the window scene with ten
// voxel things ahead, five near (the full detail level) and five further
// off: the single-thread frame against the threaded frame on 8 processors
// (the goal: at least 5 times faster), both against one memset of the frame
// (the goal: within 10 times of it); and the same frames with voxels off.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "../tests/render_soft/voxel_scene.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "bench_frame1080.h"
#include "bench_thingrows.h"
#include "bench_threadedworkers.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"

namespace {

void SetupWindowView(player_t*) {
  viewx = 0, viewy = -200 << 16, viewz = 41 << 16;
  viewangle = ANG90;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
}

struct TVoxelFrames {
  std::deque<mobj_t> things;
  std::unique_ptr<TVoxelModel> model;
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  TVoxelFrames() {
    R_LoadThingRows(
        things,
        [](mobj_t& mo, int32_t i) {
          mo.x = (-120 + (i % 5) * 60) << 16;
          mo.y = (i < 5 ? -130 : -40) << 16;
        },
        10);
    model = R_BandedVoxelModel();
    R_MapVoxelModel(model.get());
    R_GiveStateVoxels(VOXELSCENE_STATE, VOXELSCENE_EXTENT);
    for (mobj_t& mo : things) R_MakeVoxelThing(&mo, ANG45 / 2);
    for (uint32_t i = 0; i < 256; i++) TranslatedPalette32[i] = 0xFF000000u | i * 0x010101u;
    R_StartBenchFrameWorkers(SetupWindowView);
    R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, screen, frame32, 0);
  }
};

TVoxelFrames& Scene() {
  static TVoxelFrames scene;
  return scene;
}

// Arguments: threaded, voxels (0: r_drawvoxels off, the walls and planes of
// the same frame alone).
void BM_VoxelThingsFrame(benchmark::State& state) {
  Scene();
  r_drawvoxels = state.range(1) != 0;
  R_RenderBenchFrames(state, state.range(0) != 0);
  if (r_drawvoxels && VisSpriteCount != 10) state.SkipWithError("the ten voxel things are not all in view");
  r_drawvoxels = true;
}
BENCHMARK(BM_VoxelThingsFrame)->ArgsProduct({{0, 1}, {1, 0}})->ArgNames({"threaded", "voxels"})->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
