// 10,000 instant-hit shots fanned out across a room of 1,000 objects that
// none of them can hurt, short of the walls, against the same 10,000 path
// traces with a visit that does nothing: what the shot's own tests cost over
// the trace.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/tables.h"
#include "Base/z_zone.h"
#include "bench_maploader.h"
#include "world/p_aim.h"
#include "world/p_hitscan.h"
#include "world/p_maplink.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/p_sectornodes.h"

namespace {

constexpr int32_t SHOTS = 10000;
constexpr int32_t OBJECTS = 1000;
constexpr int16_t SIZE = 2048;
constexpr fixed_t RANGE = 900 << FRACBITS;  // the walls are 1,017 units away or more

mobj_t* shooter = nullptr;

mobj_t* NewObject(fixed_t x, fixed_t y, uint32_t flags) {
  auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
  std::memset(mo, 0, sizeof(*mo));
  mo->x = x;
  mo->y = y;
  mo->radius = 16 << FRACBITS;
  mo->height = 40 << FRACBITS;
  mo->flags = flags;
  P_LinkMobjToMap(mo);
  return mo;
}

// One square room with a 40 x 25 grid of solid objects and the shooter in
// its middle, once.
void LoadRoom() {
  if (shooter) return;
  const TPrintHook previous = PrintHook;
  TMapBuilder map;
  map.AddPolygon({{0, 0}, {SIZE, 0}, {SIZE, SIZE}, {0, SIZE}});
  BenchLoadMap(map);
  PrintHook = [](const std::string&) {};
  BenchLoadTables();
  P_InitSectorNodes();
  P_InitTraceHits();
  for (int32_t i = 0; i < OBJECTS; i++)
    NewObject((24 + (i % 40) * 50) << FRACBITS, (40 + (i / 40) * 80) << FRACBITS, MF_SOLID);
  shooter = NewObject((SIZE / 2 + 7) << FRACBITS, (SIZE / 2 + 3) << FRACBITS, 0);
  PrintHook = previous;
}

angle_t ShotAngle(int32_t i) { return static_cast<angle_t>(i) * 429497u; }

void BM_FireHitscan10000(benchmark::State& state) {
  LoadRoom();
  for (auto _ : state)
    for (int32_t i = 0; i < SHOTS; i++) P_FireHitscan(shooter, ShotAngle(i), RANGE, 10, 0);
  state.SetItemsProcessed(state.iterations() * SHOTS);
}
BENCHMARK(BM_FireHitscan10000);

bool Nothing(tracehit_t*) { return true; }

// The baseline: the same paths traced with an empty visit.
void BM_TracePath10000(benchmark::State& state) {
  LoadRoom();
  for (auto _ : state)
    for (int32_t i = 0; i < SHOTS; i++) {
      fixed_t x2, y2;
      P_PointAhead(shooter, ShotAngle(i), RANGE >> FRACBITS, x2, y2);
      benchmark::DoNotOptimize(P_TracePath(shooter->x, shooter->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, Nothing));
    }
  state.SetItemsProcessed(state.iterations() * SHOTS);
}
BENCHMARK(BM_TracePath10000);

}  // namespace
