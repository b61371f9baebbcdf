// Building the blockmap of a 10,000-line map against reading the same map's
// LINEDEFS lump into line records (the loader's own cost per line).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_maplumps.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"

namespace {

constexpr int32_t kLines = 10000;

void Quiet(const std::string&) {}

void AddLump(TWadWriter& wad, const char* name, const std::vector<uint8_t>& bytes) {
  wad.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Lines of 16 to 500 units in every direction over an 8192-unit square, from
// a fixed linear congruential sequence.
int32_t BuildMap() {
  // Kept between calls, so both benchmarks work on the same map and the WAD is written and opened
  // only once.
  static int32_t marker = -1;
  if (marker >= 0) return marker;
  uint32_t seed = 12345;
  auto next = [&](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    // Drops the low eight bits, which repeat after short periods in a generator that wraps at a
    // power of two.
    return static_cast<int32_t>((seed >> 8) % range);
  };
  std::vector<wadvertex_t> vertexes;
  std::vector<wadlinedef_t> linedefs;
  for (int32_t i = 0; i < kLines; i++) {
    const int32_t x = next(8192), y = next(8192);
    // Gives -250 to 249. Each draw advances the seed, so adding or reordering draws changes the
    // whole map.
    const int32_t dx = next(500) - 250;
    const int32_t dy = next(500) - 250;
    vertexes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    // The far end is capped at 8191: x = 8100 with dx = 200 ends there instead of at 8300.
    // Coordinates lie between -250 and 8191, well inside 16 bits.
    vertexes.push_back({static_cast<int16_t>(std::min(8191, x + dx)), static_cast<int16_t>(std::min(8191, y + dy))});
    // Line i owns vertices 2i and 2i + 1, at most 19,999, which fits the 16-bit field. All lines
    // share side 0 and have no second side.
    linedefs.push_back({static_cast<uint16_t>(2 * i), static_cast<uint16_t>(2 * i + 1), 1, 0, 0, {0, 0xFFFF}});
  }
  TWadWriter wad;
  // The ML_ constants are offsets from this marker, so the lumps must follow in the standard map
  // order; the empty ones hold their places.
  wad.AddSeparator("E1M1");
  wad.AddData("THINGS", "", 0);
  AddLump(wad, "LINEDEFS", W_MapLumpBytes(linedefs));
  AddLump(wad, "SIDEDEFS", W_MapLumpBytes(std::vector<wadsidedef_t>{{0, 0, "", "", "", 0}}));
  AddLump(wad, "VERTEXES", W_MapLumpBytes(vertexes));
  for (const char* name : {"SEGS", "SSECTORS", "NODES"}) wad.AddData(name, "", 0);
  AddLump(wad, "SECTORS", W_MapLumpBytes(std::vector<wadsector_t>{{0, 0, "", "", 0, 0, 0}}));
  const std::string path = "/tmp/bench_blockmap." + std::to_string(getpid()) + ".wad";
  wad.SaveToFile(path);
  TDStringList files;
  files.Add(path);
  const TPrintHook previous = PrintHook;
  PrintHook = Quiet;
  Z_Init();
  W_InitMultipleFiles(files);
  PrintHook = previous;
  unlink(path.c_str());  // the directory keeps the file open
  marker = W_GetNumForName("E1M1");
  // Lines refer to vertices and sides, and sides to sectors, so what is referred to is loaded
  // first.
  P_LoadVertexes(marker + ML_VERTEXES);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  P_LoadLineDefs(marker + ML_LINEDEFS);
  return marker;
}

void BM_ReadLineDefs(benchmark::State& state) {
  const int32_t marker = BuildMap();
  for (auto _ : state) {
    // Only the lines are read again; the vertices and sides from BuildMap() stay loaded.
    P_LoadLineDefs(marker + ML_LINEDEFS);
    benchmark::DoNotOptimize(Lines);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadLineDefs);

void BM_BuildBlockMap(benchmark::State& state) {
  // Called for its effect: the blockmap is built from the lines it leaves loaded.
  BuildMap();
  for (auto _ : state) {
    P_CreateBlockMapLines();
    benchmark::DoNotOptimize(BlockMapLump);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BuildBlockMap);

}  // namespace
