// Tracing a path over 30 blockmap cells of a 32 x 4 room map, lines and
// objects collected and visited by distance, against the plain loop that
// only compares every line's and object's box with the path's box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/world/room_grid.h"
#include "bench_maploader.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "world/p_maplink.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/p_sectornodes.h"

namespace {

constexpr int16_t ROOM = 128;
constexpr fixed_t X1 = 64 << FRACBITS, Y1 = 100 << FRACBITS;
constexpr fixed_t X2 = (64 + 30 * ROOM) << FRACBITS, Y2 = 400 << FRACBITS;

void Quiet(const std::string&) {}

std::vector<mobj_t*> mobjs;

// Loads the rooms once, with two objects of radius 16 in every room.
void LoadRooms() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const TPrintHook previous = PrintHook;
  BenchLoadMap(RoomGrid(32, 4, ROOM));
  PrintHook = Quiet;
  P_InitSectorNodes();
  P_InitTraceHits();
  for (int32_t c = 0; c < 32; c++)
    for (int32_t r = 0; r < 4; r++)
      for (int32_t k = 0; k < 2; k++) {
        auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
        std::memset(mo, 0, sizeof(*mo));
        mo->x = (c * ROOM + 40 + 48 * k) << FRACBITS;
        mo->y = (r * ROOM + 64) << FRACBITS;
        mo->radius = 16 << FRACBITS;
        P_LinkMobjToMap(mo);
        mobjs.push_back(mo);
      }
  PrintHook = previous;
}

int64_t visited = 0;

bool Count(tracehit_t*) {
  visited++;
  return true;
}

void BM_TracePath30Cells(benchmark::State& state) {
  LoadRooms();
  for (auto _ : state) benchmark::DoNotOptimize(P_TracePath(X1, Y1, X2, Y2, PT_ADDLINES | PT_ADDTHINGS, Count));
  state.counters["hits"] = static_cast<double>(P_TraceHitCount());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TracePath30Cells);

// The baseline: every line and object whose box meets the path's box.
void BM_BoundingBoxLoop(benchmark::State& state) {
  LoadRooms();
  const fixed_t left = std::min(X1, X2), right = std::max(X1, X2);
  const fixed_t bottom = std::min(Y1, Y2), top = std::max(Y1, Y2);
  for (auto _ : state) {
    int32_t found = 0;
    for (int32_t i = 0; i < NumLines; i++) {
      const line_t& l = Lines[i];
      found += l.bbox[BOXRIGHT] >= left && l.bbox[BOXLEFT] <= right && l.bbox[BOXTOP] >= bottom && l.bbox[BOXBOTTOM] <= top;
    }
    for (const mobj_t* mo : mobjs)
      found += mo->x + mo->radius >= left && mo->x - mo->radius <= right && mo->y + mo->radius >= bottom &&
               mo->y - mo->radius <= top;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoundingBoxLoop);

}  // namespace
