// The 8-bit frame of two rooms at 640 x 400 with 200 things in view against
// the same frame without them: what projecting, sorting, clipping and
// drawing the sprites adds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "bench_thingrows.h"
#include "Base/m_stringlist.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_masked.h"
#include "world/p_maplink.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400;

std::deque<mobj_t> things;

// The scene once for every run, its things in rows across the south room.
void LoadScene() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  R_LoadThingRows(things, [](mobj_t& mo, int32_t i) {
    if (i % 7 == 0) mo.flags |= MF_SHADOW;
    if (i % 5 == 0) mo.flags |= MF_TRANSLATION;
  });
}

void DrawFrame() {
  renderframe++;
  visitcount++;
  R_ClearVisSprites();
  R_DrawWallScene(0, -250, 41, ANG90);
  R_Fake3DSetupClip();
  R_DrawMaskedScene();
}

// With things, or with the sector lists emptied for the baseline.
void BM_ThingFrame(benchmark::State& state) {
  LoadScene();
  std::vector<uint8_t> screen;
  R_SetWallSceneView(WIDTH, HEIGHT, screen);
  sector_t* south = things.front().subsector->Sector;
  void* list = south->thinglist;
  if (state.range(0) == 0) south->thinglist = nullptr;
  for (auto _ : state) {
    DrawFrame();
    benchmark::ClobberMemory();
  }
  state.counters["vissprites"] = VisSpriteCount;
  south->thinglist = list;
  ScreenBuffers[0] = nullptr;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(screen.size()));
}

}  // namespace

BENCHMARK(BM_ThingFrame)->Arg(0)->Arg(1);
