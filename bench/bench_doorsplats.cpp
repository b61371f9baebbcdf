// One tic of the thinker ring holding 500 doors opening, waiting and closing
// and 500 perpetual lifts running between their two heights, against the same
// level with an empty ring, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sectorlevel.h"
#include "world/p_doors.h"
#include "world/p_plats.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t DOORS = 500;
constexpr int32_t PLATS = 500;
constexpr fixed_t U = FRACUNIT;

std::vector<sector_t> sectors(DOORS + PLATS);

void SetUpLevel(bool busy) {
  BenchSectorLevel(sectors, 128 * U, 160);
  P_ClearActivePlats();
  if (!busy) return;
  // Short waits and spread phases keep every kind of tic in the mix.
  for (int32_t i = 0; i < DOORS; i++) {
    sector_t* s = &sectors[static_cast<size_t>(i)];
    s->CeilingHeight = (i % 64) * U;
    vldoor_t* door = P_NewDoor(s, DOOR_NORMAL, 1, VDOORSPEED);
    door->topheight = 64 * U;
    door->topwait = 10;
  }
  for (int32_t i = 0; i < PLATS; i++) {
    sector_t* s = &sectors[static_cast<size_t>(DOORS + i)];
    s->FloorHeight = (i % 64) * U;
    plat_t* plat = P_NewPlatform(s, PLAT_PERPETUALRAISE, 1);
    plat->speed = U;
    plat->low = 0;
    plat->high = 64 * U;
    plat->wait = 10;
    plat->status = static_cast<uint8_t>(i & 1);
    P_AddActivePlat(plat);
  }
}

// Argument 1: the busy level, 0: the idle one.
void BM_DoorPlatTic(benchmark::State& state) {
  SetUpLevel(state.range(0) != 0);
  BenchRunThinkerTics(state);
  P_ClearActivePlats();
}
BENCHMARK(BM_DoorPlatTic)->Arg(1)->Arg(0);

}  // namespace
