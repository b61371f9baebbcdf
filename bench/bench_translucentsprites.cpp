// The 32-bit player frame of two rooms at 1920 x 1080 with 200 translucent
// things in view: the single-thread frame against the threaded frame on 8
// processors (the goal: at least 5 times faster), and both against one
// memset of the frame (the goal: within 10 times of it).
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "bench_frame1080.h"
#include "bench_thingrows.h"
#include "bench_threadedworkers.h"
#include "render_soft/core/r_vissprites.h"

namespace {

void SetupRoomsView(player_t*) {
  viewx = 0, viewy = -250 << 16, viewz = 41 << 16;
  viewangle = ANG90;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
  visitcount++;
}

struct TTranslucentRooms {
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  std::deque<mobj_t> things;
  TTranslucentRooms() {
    // Every one see-through.
    R_LoadThingRows(things, [](mobj_t& mo, int32_t i) {
      mo.renderstyle = static_cast<uint8_t>(mrs_translucent + i % 3);
      mo.alpha = 0x6000 + (i % 8) * 0x1000;
    });
    usetransparentsprites = true;
    R_StartBenchFrameWorkers(SetupRoomsView);
    R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, screen, frame32, 0);
  }
};

void BM_TranslucentSpritesFrame(benchmark::State& state) {
  static TTranslucentRooms scene;
  R_RenderBenchFrames(state, state.range(0) != 0);
  state.counters["vissprites"] = VisSpriteCount;
}
BENCHMARK(BM_TranslucentSpritesFrame)->ArgName("threaded")->Arg(0)->Arg(1)->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
