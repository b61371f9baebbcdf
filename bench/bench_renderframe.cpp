// The frame skeleton with no level to draw, at 1920 x 1080 in 32-bit,
// against one memset of the same frame: what the steps cost on top of
// touching every pixel once.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_frame1080.h"

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_frame.h"
#include "resources/v_video.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

constexpr int32_t WIDTH = FRAME1080_WIDTH, HEIGHT = FRAME1080_HEIGHT;

void BM_RenderPlayerFrame(benchmark::State& state) {
  ScreenWidth = WIDTH;
  ScreenHeight = HEIGHT;
  V_InitScaleTables();
  std::vector<uint32_t> frame(static_cast<size_t>(WIDTH) * HEIGHT);
  ScreenBuffer32 = frame.data();
  VideoMode = 1;
  screenblocks = 11;
  detaillevel = 1;
  R_SetViewSize();
  R_SetViewWindowSize();
  mobj_t mo{};
  player_t player{};
  player.mo = &mo;
  for (auto _ : state) {
    R_RenderPlayerFrame(&player);
    benchmark::ClobberMemory();
  }
  ScreenBuffer32 = nullptr;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size() * 4));
}

}  // namespace

BENCHMARK(BM_MemsetFrame1080);
BENCHMARK(BM_RenderPlayerFrame);
