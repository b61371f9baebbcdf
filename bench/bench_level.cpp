// Converting a level of many small rooms (every wall end shared by several
// walls), against the naive vertex search the hash lookup replaces, over the
// same end points.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Base/c_print.h"
#include "resources/tz_level.h"
#include "resources/tz_levelwriter.h"

namespace {

void Quiet(const std::string&) {}

// rooms x rooms squares of 64 units; horizontal and vertical walls between them.
TarnoLevelWriter Rooms(int32_t rooms) {
  TarnoLevelWriter level;
  tzsector_t sector;
  sector.floortexture = 1;
  sector.ceilingheight = 128;
  level.sectors.assign(static_cast<size_t>(rooms) * rooms, sector);
  auto at = [rooms](int32_t x, int32_t y) -> int16_t {
    return (x < 0 || y < 0 || x >= rooms || y >= rooms) ? -1 : static_cast<int16_t>(y * rooms + x);
  };
  for (int32_t y = 0; y <= rooms; y++)
    for (int32_t x = 0; x <= rooms; x++) {
      tzwall_t w;
      w.flags = 1;
      w.x1 = 32767 + 64 * x;
      w.y1 = 64 * y;
      if (x < rooms) {
        w.x2 = w.x1 + 64;
        w.y2 = w.y1;
        w.frontsector = at(x, y);
        w.backsector = at(x, y - 1);
        level.walls.push_back(w);
      }
      if (y < rooms) {
        w.x2 = w.x1;
        w.y2 = w.y1 + 64;
        w.frontsector = at(x - 1, y);
        w.backsector = at(x, y);
        level.walls.push_back(w);
      }
    }
  return level;
}

void BM_ConvertLevel(benchmark::State& state) {
  PrintHook = Quiet;
  const std::vector<uint8_t> bytes = Rooms(static_cast<int32_t>(state.range(0))).Bytes();
  for (auto _ : state) {
    TWadWriter wad;
    std::vector<uint8_t> flats(16);
    benchmark::DoNotOptimize(TZ_ConvertLevel("E1M1", bytes.data(), static_cast<int32_t>(bytes.size()), wad, true, flats));
  }
}
BENCHMARK(BM_ConvertLevel)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

// The quadratic form: every end point searched in the vertices found so far.
void BM_NaiveVertexSearch(benchmark::State& state) {
  const TarnoLevelWriter level = Rooms(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::pair<int16_t, int16_t>> vertexes;
    for (const tzwall_t& w : level.walls)
      for (const auto& p : {std::pair<int16_t, int16_t>(static_cast<int16_t>(w.x1 - 32767), static_cast<int16_t>(-w.y1)),
                            std::pair<int16_t, int16_t>(static_cast<int16_t>(w.x2 - 32767), static_cast<int16_t>(-w.y2))}) {
        bool found = false;
        for (const auto& v : vertexes)
          if (v == p) {
            found = true;
            break;
          }
        if (!found) vertexes.push_back(p);
      }
    benchmark::DoNotOptimize(vertexes.data());
  }
}
BENCHMARK(BM_NaiveVertexSearch)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
