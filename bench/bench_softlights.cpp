// Thirty software lights in view over a 1920 x 1080 32-bit frame of a floor
// and a wall facing the eye: drawn on one thread against 8 column slices on
// the execute workers (the goal: at least 5 times faster), and both against
// one memset of the frame (the goal: within 10 times of it).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/mt_pool.h"
#include "bench_frame1080.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_dynlights.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"
#include "world/info.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"

namespace {

constexpr int32_t kLights = 30;
constexpr int32_t kWallDistance = 400;  // units ahead of the eye
constexpr int32_t kEyeHeight = 41;

struct TLightFrame {
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t{FRAME1080_WIDTH} * FRAME1080_HEIGHT, 0x00404040);
  std::array<state_t, 1> table{};
  std::array<mobj_t, kLights> things{};
  vertex_t west{-(4000 << 16), kWallDistance << 16, 0}, east{4000 << 16, kWallDistance << 16, 0};
  seg_t wall{};

  TLightFrame() {
    wall.Vertex1 = &west;
    wall.Vertex2 = &east;
    MT_Init();
    R_InitZBuffer();
    DrawersAre32Bit = 1;
    viewwidth = FRAME1080_WIDTH;
    viewheight = FRAME1080_HEIGHT;
    centerx = FRAME1080_WIDTH / 2;
    centery = FRAME1080_HEIGHT / 2;
    centerxfrac = centerx << 16;
    centeryfrac = centery << 16;
    projection = projectiony = centerxfrac;
    viewx = viewy = 0;
    viewz = kEyeHeight << 16;
    viewangle = ANG90;
    R_SetViewTrigonometry();
    viewrowstart32.clear();
    for (int32_t y = 0; y < FRAME1080_HEIGHT; y++) viewrowstart32.push_back(frame.data() + y * FRAME1080_WIDTH);
    viewcolumnoffset.resize(FRAME1080_WIDTH);
    for (int32_t x = 0; x < FRAME1080_WIDTH; x++) viewcolumnoffset[static_cast<size_t>(x)] = x;
    // The wall above the horizon row, the floor below it at its row's depth.
    const auto walldepth = static_cast<uint32_t>(projectiony / kWallDistance);
    for (int32_t x = 0; x < FRAME1080_WIDTH; x++)
      *R_ZBufferNewRange(&zbuffercolumns[x]) = {0, centery, walldepth, &wall};
    for (int32_t y = centery + 1; y < FRAME1080_HEIGHT; y++)
      *R_ZBufferNewRange(&zbufferrows[y]) = {0, FRAME1080_WIDTH - 1,
                                             static_cast<uint32_t>(int64_t{y - centery} * FRACUNIT / kEyeHeight),
                                             nullptr};
    lightdef_t d = R_NewLightDefinition(LIGHT_POINT);
    d.size1 = d.size2 = 64;
    d.offset1[1] = d.offset2[1] = 16;
    d.color1[0] = d.color2[0] = 1;
    R_AddLightDefinition(d);
    states = table.data();
    numstates = 1;
    table[0].dlights = new T2DNumberList;
    table[0].dlights->Add(-1, 0);
    // Five rows of six, 100 to 380 units ahead, across the view.
    for (int32_t i = 0; i < kLights; i++) {
      const int32_t row = i / 6;
      things[static_cast<size_t>(i)].x = (-250 + (i % 6) * 100) * (row + 2) / 3 << 16;
      things[static_cast<size_t>(i)].y = (100 + row * 70) << 16;
      things[static_cast<size_t>(i)].type = 1;
    }
  }
  void Collect() {
    renderframe++;
    R_ClearSoftLights();
    for (mobj_t& mo : things) R_AddThingLights(&mo);
  }
};

TLightFrame& Frame() {
  static TLightFrame frame;
  return frame;
}

// Argument: slices (1: on this thread alone).
void BM_ThirtySoftLights(benchmark::State& state) {
  TLightFrame& f = Frame();
  const auto slices = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    f.Collect();
    if (slices == 1) R_DrawSoftLights();
    else R_DrawSoftLightsSliced(slices);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{FRAME1080_WIDTH} * FRAME1080_HEIGHT * 4);
}
BENCHMARK(BM_ThirtySoftLights)->Arg(1)->Arg(8)->ArgName("slices")->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
