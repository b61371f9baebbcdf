// What a whole threaded player frame needs besides its scene: 8 processors,
// the pools, the 32-bit tables and caches, the range z-buffer, both wall
// queues and both stored-span lists; and the frame's view set-up replaced
// by the scene's own (no player).
#pragma once

#include <benchmark/benchmark.h>

#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_storedspans.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/r_zbuffer.h"
#include "bench_frame1080.h"

inline void R_StartBenchFrameWorkers(void (*setupview)(player_t*)) {
  I_SetNumCPUsForTests(8);
  MT_Init();
  R_InitPrecalc();
  R_Init32Cache();
  R_InitZBuffer();
  force_numwallrenderingthreads_8bit = force_numwallrenderingthreads_32bit = 8;
  R_InitWallsCache8();
  R_InitWallsCache32();
  R_InitFlatsCache8();
  R_InitFlatsCache32();
  R_FrameSteps.UpdateViewForLook = [](player_t*) {};
  R_FrameSteps.SetupViewFrame = setupview;
}

// Whole player frames of the scene set up, threaded or not, counted in bytes
// of the 1920 x 1080 32-bit frame.
inline void R_RenderBenchFrames(benchmark::State& state, bool threaded) {
  usemultithread = threaded;
  R_SetRenderingFunctions();
  for (auto _ : state) {
    R_RenderPlayerFrame(nullptr);
    benchmark::ClobberMemory();
  }
  usemultithread = false;
  R_SetRenderingFunctions();
  state.SetBytesProcessed(state.iterations() * int64_t{FRAME1080_WIDTH} * FRAME1080_HEIGHT * 4);
}
