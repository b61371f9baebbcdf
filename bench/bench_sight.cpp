// Line of sight over fixed pairs of objects in an 8 x 8 grid of joined rooms
// (64 sectors, floors of several heights, some rooms closed), against the
// least any check must do: a bounding-box test of the trace against every line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../tests/world/room_grid.h"
#include "bench_maploader.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_sight.h"
#include "world/r_geometry.h"

namespace {

constexpr int16_t ROOM = 256;

int16_t Floor(int32_t c, int32_t r) {
  if ((c * 5 + r * 3) % 11 == 0) return 256;  // closed
  return static_cast<int16_t>(((c * 7 + r * 3) % 5) * 24);
}

void LoadRooms() {
  static bool loaded = false;
  if (loaded) return;
  BenchLoadMap(ConnectedRoomGrid(8, 8, ROOM, Floor));
  P_GroupLines();
  loaded = true;
}

// 512 looker and target pairs standing on their floors, from a fixed sequence.
const std::vector<mobj_t>& Objects() {
  static std::vector<mobj_t> objects;
  if (objects.empty()) {
    LoadRooms();
    uint32_t seed = 1993;
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<fixed_t>(((seed >> 4) % (8u * ROOM - 32u) + 16u) << 16);
    };
    for (int32_t i = 0; i < 2 * 512; i++) {
      mobj_t mo{};
      mo.x = next();
      mo.y = next();
      mo.subsector = R_PointInSubSector(mo.x, mo.y);
      mo.z = mo.floorz = mo.subsector->Sector->FloorHeight;
      mo.height = 56 << 16;
      objects.push_back(mo);
    }
  }
  return objects;
}

void BM_CheckSight(benchmark::State& state) {
  const std::vector<mobj_t>& o = Objects();
  int64_t seen = 0;
  for (auto _ : state)
    for (size_t i = 0; i < o.size(); i += 2) seen += P_CheckSight(&o[i], &o[i + 1]);
  state.counters["seen"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(o.size() / 2));
}
BENCHMARK(BM_CheckSight);

// The baseline: only the trace's box against every line's box.
void BM_SightBoxesOnly(benchmark::State& state) {
  const std::vector<mobj_t>& o = Objects();
  for (auto _ : state)
    for (size_t i = 0; i < o.size(); i += 2) {
      const fixed_t left = std::min(o[i].x, o[i + 1].x), right = std::max(o[i].x, o[i + 1].x);
      const fixed_t bottom = std::min(o[i].y, o[i + 1].y), top = std::max(o[i].y, o[i + 1].y);
      int32_t touched = 0;
      for (int32_t l = 0; l < NumLines; l++) {
        const line_t& line = Lines[l];
        touched += !(line.bbox[BOXLEFT] > right || line.bbox[BOXRIGHT] < left || line.bbox[BOXBOTTOM] > top ||
                     line.bbox[BOXTOP] < bottom);
      }
      benchmark::DoNotOptimize(touched);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(o.size() / 2));
}
BENCHMARK(BM_SightBoxesOnly);

}  // namespace
