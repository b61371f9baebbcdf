// The 32-bit wall cache: a cached column fetch against the fresh conversion
// of the same column; and the column-mix rebuild on eight jobs against one
// thread.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/render_soft/core/render_lumps.h"
#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/m_stringlist.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_wallcache32.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"

namespace {

// One 64 x 128 texture of one patch, loaded once.
void LoadTexture() {
  // The library may call a benchmark function several times, and three benchmarks share this
  // setup, so it runs once only.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  Z_Init();
  TWadWriter wad;
  AddLump(wad, "P", SolidPatch(64, 128, 16));
  AddLump(wad, "PNAMES", PNamesBytes({"P"}));
  // The texture's single patch is number 0 of PNAMES, placed at the origin, where its 64 x 128
  // pixels cover the whole texture.
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"WALL", 64, 128, {{0, 0, 0}}}}));
  const std::string path = "/tmp/bench_cache32.wad";
  wad.SaveToFile(path);
  TDStringList files;
  files.Add(path);
  PrintHook = [](const std::string&) {};
  W_InitMultipleFiles(files);
  R_InitTextures();
  R_Init32Cache();
}

void BM_CachedWallColumn(benchmark::State& state) {
  LoadTexture();
  // Fetched once before the timing, so that the loop measures only hits.
  R_GetWallColumn32(0, 5);
  for (auto _ : state) {
    R_GetWallColumn32(0, 5);
    benchmark::DoNotOptimize(WallColumnSource32);
  }
}

void BM_FreshWallColumn(benchmark::State& state) {
  LoadTexture();
  for (auto _ : state) {
    // Emptying the cache makes the next fetch convert the column again; the cost of the reset is
    // part of the time.
    R_Reset32Cache();
    R_GetWallColumn32(0, 5);
    benchmark::DoNotOptimize(WallColumnSource32);
  }
}

void BM_ColumnMixRebuild(benchmark::State& state) {
  LoadTexture();
  // The argument only chooses the path: above 1, the workers are set up and the threaded rebuild
  // runs.
  if (state.range(0) > 1) {
    MT_Init();
    I_DetectCPU();
  }
  DrawersAre32Bit = 1;
  for (auto _ : state) {
    // Set anew each round, so that every rebuild starts from a changed palette.
    palettechanged = true;
    if (state.range(0) > 1) R_RebuildColumnMixTablesThreaded();
    else R_RebuildColumnMixTables();
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_CachedWallColumn);
BENCHMARK(BM_FreshWallColumn);
BENCHMARK(BM_ColumnMixRebuild)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
