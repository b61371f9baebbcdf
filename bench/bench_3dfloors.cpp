// 3D floors at 1920 x 1080, 32-bit: whole player frames of the slab rooms
// seen from above the slab, on one thread against 8 processors (the goal: at
// least 5 times faster) and against one memset of the frame (the goal:
// within 10 times of it); the depth buffer's banded span flush against the
// same spans written at once on one thread; its clear against a memset of
// the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/render_soft/slab_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "bench_frame1080.h"
#include "bench_threadedworkers.h"
#include "render_soft/r_depthbuffer.h"

namespace {

void SetupSlabView(player_t*) {
  viewx = 0, viewy = -200 << 16, viewz = 130 << 16;
  viewangle = ANG90;
  R_SetViewTrigonometry();
  R_ClearViewPointAngleCache();
}

struct TSlabFrames {
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  TSlabFrames() {
    R_LoadWallSceneQuietly(SlabRooms());
    SetupTheSlab();
    for (uint32_t i = 0; i < 256; i++) TranslatedPalette32[i] = 0xFF000000u | i * 0x010101u;
    R_StartBenchFrameWorkers(SetupSlabView);
    R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, screen, frame32, 0);
    R_InitDepthBuffer();
  }
};

void LoadScene() { static TSlabFrames scene; }

// Argument: threaded.
void BM_SlabFrame32(benchmark::State& state) {
  LoadScene();
  R_RenderBenchFrames(state, state.range(0) != 0);
}
BENCHMARK(BM_SlabFrame32)->Arg(0)->Arg(1)->ArgName("threaded")->UseRealTime();

// Every view row covered by four overlapping spans.
void PutSpans(void (*writer)()) {
  for (int32_t y = 0; y < viewheight; y++)
    for (int32_t k = 0; k < 4; k++) {
      spanstate.span_y = y;
      spanstate.span_x1 = k * 300;
      spanstate.span_x2 = k * 300 + 899;
      spanstate.span_depth = 1000 + k;
      writer();
    }
}

// Argument: banded (stored, then flushed on 8 processors) or written at once.
void BM_DepthSpans(benchmark::State& state) {
  LoadScene();
  R_StartDepthBuffer();
  for (auto _ : state) {
    if (state.range(0)) {
      PutSpans(R_DepthBufferStoreSpan);
      R_DepthBufferFlushSpans();
    } else {
      PutSpans(R_DepthBufferWriteSpan);
    }
    benchmark::ClobberMemory();
  }
  R_StopDepthBuffer();
  R_WaitDepthBufferClear();
}
BENCHMARK(BM_DepthSpans)->Arg(0)->Arg(1)->ArgName("banded")->UseRealTime();

void BM_DepthClear(benchmark::State& state) {
  LoadScene();
  for (auto _ : state) {
    R_StartDepthBuffer();
    R_StopDepthBuffer();
    R_WaitDepthBufferClear();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{FRAME1080_WIDTH} * viewheight * 4);
}
BENCHMARK(BM_DepthClear)->UseRealTime();

void BM_MemsetDepthBytes(benchmark::State& state) {
  LoadScene();
  std::vector<uint32_t> bytes(static_cast<size_t>(FRAME1080_WIDTH) * viewheight);
  for (auto _ : state) {
    std::memset(bytes.data(), 0, bytes.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size() * 4));
}
BENCHMARK(BM_MemsetDepthBytes);

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
