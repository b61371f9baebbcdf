// Reading the TEXTMAP of a 10,000-line map (50 x 50 rooms) into binary map
// records and writing them as a WAD, against the binary loader's geometry
// step on the same map.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_maploader.h"
#include "../tests/world/room_grid.h"
#include "../tests/world/udmf_text.h"
#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "world/p_level.h"
#include "world/p_setup.h"
#include "world/p_udmf.h"

namespace {

const TMapBuilder& Rooms() {
  static const TMapBuilder map = RoomGrid(50, 50, 64);
  return map;
}

const std::string& RoomsText() {
  static const std::string text = UDMFText(Rooms());
  return text;
}

void BM_ParseTextMap(benchmark::State& state) {
  PrintHook = [](const std::string&) {};
  const std::string& text = RoomsText();
  TUDMFManager map;
  for (auto _ : state) {
    map.LoadFromString(text);
    benchmark::DoNotOptimize(map.linedefs.data());
  }
  if (map.linedefs.size() != 10000) std::abort();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(RoomsText().size()));
}
BENCHMARK(BM_ParseTextMap)->Unit(benchmark::kMillisecond);

void BM_WriteConvertedWad(benchmark::State& state) {
  PrintHook = [](const std::string&) {};
  TUDMFManager map;
  map.LoadFromString(RoomsText());
  for (auto _ : state) {
    TDMemoryStream wad;
    map.SaveToStream("E1M1", wad);
    benchmark::DoNotOptimize(wad.Data());
  }
}
BENCHMARK(BM_WriteConvertedWad)->Unit(benchmark::kMillisecond);

// The baseline: the same map's binary lumps through the geometry step.
void BM_BinaryLoader(benchmark::State& state) {
  BenchLoadMap(Rooms());
  const int32_t marker = W_GetNumForName(Rooms().name);
  for (auto _ : state) {
    Z_FreeTags(ZONE_LEVEL, 99);
    P_ClearLevelArrays();
    P_LoadMapGeometry(marker, nullptr);
    benchmark::DoNotOptimize(NumLines);
  }
}
BENCHMARK(BM_BinaryLoader)->Unit(benchmark::kMillisecond);

}  // namespace
