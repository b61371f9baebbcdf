// 1,000 monsters looking for a point of a full ship trail every tic for 35
// tics, against as many standing through the same tics.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_maploader.h"
#include "world/g_flowstate.h"
#include "world/info_actions.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_trail.h"

namespace {

constexpr int32_t kMonsters = 1000;
constexpr int32_t kTics = 35;
constexpr fixed_t U = 1 << 16;

// A 4096-unit room, player 1's ship at its east end with a trail of 1024
// points behind it, 64 units apart along a zigzag westward.
mobj_t* LoadShipOnce() {
  static mobj_t* ship = nullptr;
  if (ship) return ship;
  BenchLoadMap(RoomGrid(1, 1, 4096));
  BenchLoadTables();
  ship = P_SpawnMobj(4000 * U, 2048 * U, ONFLOORZ, nullptr, MT_PLAYER);
  ship->player = &players[0];
  players[0].mo = ship;
  playeringame[0] = true;
  playertrail_t* trail = TZ_PlayerTrail(&players[0]);
  trail->count = TRAILPOINTS;
  trail->newest = TRAILPOINTS - 1;
  for (int32_t i = 0; i < TRAILPOINTS; i++) {
    const int32_t back = TRAILPOINTS - 1 - i;
    trail->points[i] = {(4000 - back * 2) * U, (2048 + (back % 32) * 32 - 512) * U, 0, i};
  }
  return ship;
}

void RunMonsters(benchmark::State& state, bool chase) {
  mobj_t* ship = LoadShipOnce();
  for (auto _ : state) {
    std::vector<mobj_t*> monsters(kMonsters);
    for (int32_t i = 0; i < kMonsters; i++)
      monsters[i] = P_SpawnMobj((32 + i % 31 * 30) * U, (64 + i / 31 * 120) * U, ONFLOORZ, nullptr, MT_POSSESSED);
    for (int32_t t = 0; t < kTics; t++) {
      P_RunThinkers();
      if (!chase) continue;
      for (mobj_t* mo : monsters) {
        mo->traillasttime = -1;
        benchmark::DoNotOptimize(TZ_ChaseByTrail(mo, ship));
      }
    }
    for (mobj_t* mo : monsters) A_RemoveSelf(mo, nullptr, nullptr);
    P_RunThinkers();
  }
  state.SetItemsProcessed(state.iterations() * kMonsters * kTics);
}

void BM_ChasingByTrail(benchmark::State& state) { RunMonsters(state, true); }
BENCHMARK(BM_ChasingByTrail);

void BM_Standing(benchmark::State& state) { RunMonsters(state, false); }
BENCHMARK(BM_Standing);

}  // namespace
