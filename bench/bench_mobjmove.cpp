// 1,000 monsters walking for 35 tics through a 4 x 4 grid of rooms, against
// the same 35 tics of their thinkers standing still: the difference is the
// horizontal step, its position checks and friction.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/world/room_grid.h"
#include "bench_maploader.h"
#include "Base/c_print.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_maplink.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t kObjects = 1000;
constexpr int32_t kTics = 35;

std::vector<mobj_t*>& Walkers() {
  static std::vector<mobj_t*> walkers;
  return walkers;
}

// The grid, the tables and 1,000 monsters of a still, non-solid type, 64
// units apart.
void LoadWalkers() {
  if (!Walkers().empty()) return;
  BenchLoadMap(RoomGrid(4, 4, 512));
  BenchLoadTables();
  P_InitTraceHits();
  const int32_t still = Info_GetNewState();
  states[still].tics = -1;
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo_t& info = mobjinfo[type];
  Info_SetMobjName(info, "Walker");
  info.SpawnState = still;
  info.SpawnHealth = 100;
  info.Radius = 20 << 16;
  info.Height = 56 << 16;
  info.Gravity = 1 << 16;
  info.Scale = 1 << 16;
  for (int32_t i = 0; i < kObjects; i++)
    Walkers().push_back(P_SpawnMobj((32 + i % 32 * 64) << 16, (32 + i / 32 * 64) << 16, ONFLOORZ, nullptr, type));
}

// Every walker back at its start with the momentum of its kind.
void Restart(bool moving) {
  for (int32_t i = 0; i < kObjects; i++) {
    mobj_t* mo = Walkers()[i];
    P_UnlinkMobjFromMap(mo);
    mo->x = (32 + i % 32 * 64) << 16;
    mo->y = (32 + i / 32 * 64) << 16;
    mo->z = mo->floorz;
    P_LinkMobjToMap(mo);
    mo->momx = moving ? (i & 1 ? 6 : -6) << 16 : 0;
    mo->momy = moving ? (i & 2 ? 3 : -3) << 16 : 0;
  }
}

void RunTics(benchmark::State& state, bool moving) {
  LoadWalkers();
  for (auto _ : state) {
    Restart(moving);
    for (int32_t tic = 0; tic < kTics; tic++) P_RunThinkers();
  }
  state.SetItemsProcessed(state.iterations() * kObjects * kTics);
}

void BM_MonstersWalk35Tics(benchmark::State& state) { RunTics(state, true); }
BENCHMARK(BM_MonstersWalk35Tics);

// The baseline: the same thinkers and restarts without momentum.
void BM_MonstersStand35Tics(benchmark::State& state) { RunTics(state, false); }
BENCHMARK(BM_MonstersStand35Tics);

}  // namespace
