// 1,000 plasma bombs from a ship among 1,000 tough objects in one 1024-unit
// room, against the same cell walk that gathers them without the sight
// tests and the damage.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_maploader.h"
#include "world/info.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/tz_weapons.h"

namespace {

constexpr int32_t kObjects = 1000;
constexpr int32_t kBombs = 1000;

player_t* ArmedShip() {
  static player_t* player = nullptr;
  if (player) return player;
  BenchLoadRoomOnce();
  // Objects that never die of the bombs, so every run hits the same ones.
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo[type] = mobjinfo[MT_POSSESSED];
  mobjinfo[type].SpawnHealth = 1 << 30;
  mobjinfo[type].PainChance = 0;
  for (int32_t i = 0; i < kObjects; i++)
    P_SpawnMobj((32 + i % 40 * 24) << 16, (32 + i / 40 * 36) << 16, ONFLOORZ, nullptr, type);
  player = &players[0];
  player->mo = P_SpawnMobj(512 << 16, 500 << 16, ONFLOORZ, nullptr, MT_PLAYER);
  player->mo->player = player;
  return player;
}

void BM_PlasmaBombs(benchmark::State& state) {
  player_t* player = ArmedShip();
  for (auto _ : state)
    for (int32_t i = 0; i < kBombs; i++) {
      player->plasmabombs = 1;
      player->plasmabombdelay = 0;
      TZ_UsePlasmaBomb(player);
    }
  state.SetItemsProcessed(state.iterations() * kBombs);
}
BENCHMARK(BM_PlasmaBombs);

void BM_PlasmaBombCellWalkOnly(benchmark::State& state) {
  player_t* player = ArmedShip();
  std::vector<mobj_t*> found;
  for (auto _ : state)
    for (int32_t i = 0; i < kBombs; i++) {
      TZ_PlasmaBombReach(player->mo, found);
      benchmark::DoNotOptimize(found.data());
    }
  state.SetItemsProcessed(state.iterations() * kBombs);
}
BENCHMARK(BM_PlasmaBombCellWalkOnly);

}  // namespace
