// The 8-bit blend tables: the start-up build on the execute workers against
// the same 27 tables filled by the plain nearest-colour search on one thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/render_soft/core/render_lumps.h"
#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/r_transparency8.h"
#include "resources/v_nearestcolor.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"

namespace {

// Compares two ways of filling the blend tables from one palette. A temporary WAD holding a single
// PALETTE lump is written and opened once, guarded by a static flag, after the zone memory and
// workers are started. The baseline makes its 32-bit palette from the same generated bytes.
void LoadPalette() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  Z_Init();
  MT_Init();
  TWadWriter wad;
  AddLump(wad, "PALETTE", ScatteredPalette(7));
  const std::string path = "/tmp/bench_transparency8.wad";
  wad.SaveToFile(path);
  TDStringList files;
  files.Add(path);
  PrintHook = [](const std::string&) {};
  W_InitMultipleFiles(files);
}

void BM_InitTransparency8Tables(benchmark::State& state) {
  LoadPalette();
  for (auto _ : state) {
    // The free belongs to the timed loop, so every iteration builds from nothing.
    R_InitTransparency8Tables();
    benchmark::DoNotOptimize(HalfTransparency8Table);
    R_FreeTransparency8Tables();
  }
}

// The baseline: every entry by the search over all 256 entries.
void BM_PlainSearchTables(benchmark::State& state) {
  LoadPalette();
  const std::string bytes = ScatteredPalette(7);
  uint32_t p[256];
  R_MakePalette32(reinterpret_cast<const uint8_t*>(bytes.data()), 0, p);
  std::vector<uint8_t> tables(27 * 65536);
  for (auto _ : state) {
    for (int32_t level = 0; level < 9; level++) {
      // At levels 1 to 7 the add and subtract searches get d as the index to except; at 0 and 8
      // they get -1, which is no palette index.
      const bool change = level > 0 && level < 8;
      for (int32_t s = 0; s < 256; s++) {
        const uint32_t scaled = R_ColorScale(p[s], level * 8192);
        for (int32_t d = 0; d < 256; d++) {
          // Level 2, s 3, d 5 gives 131072 + 768 + 5 = 131845 for the mix; the sum lands at 721669
          // and the difference at 1311493.
          const size_t i = static_cast<size_t>(level * 65536 + s * 256 + d);
          tables[i] = static_cast<uint8_t>(V_NearestColorIndex(p, R_ColorMix(p[d], p[s], level * 8192), 0, 255));
          tables[i + 9 * 65536] =
              static_cast<uint8_t>(V_NearestColorIndexExcept(p, R_ColorAdd(p[d], scaled), 0, 255, change ? d : -1));
          tables[i + 18 * 65536] =
              static_cast<uint8_t>(V_NearestColorIndexExcept(p, R_ColorSubtract(p[d], scaled), 0, 255, change ? d : -1));
        }
      }
    }
    benchmark::DoNotOptimize(tables.data());
  }
}

BENCHMARK(BM_InitTransparency8Tables)->Unit(benchmark::kMillisecond);
// One iteration already makes 27 * 65536 = 1769472 searches.
BENCHMARK(BM_PlainSearchTables)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
