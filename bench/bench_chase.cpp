// 1,000 monsters chasing a quarry every tic for 35 tics (new directions,
// walking, the active-sound draw), against as many standing in states
// without actions.
#include <benchmark/benchmark.h>

#include "bench_maploader.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t kObjects = 1000;
constexpr int32_t kTics = 35;

// A walker of speed 8, small enough that most steps are free.
int32_t ChaserType() {
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo_t& info = mobjinfo[type];
  Info_SetMobjName(info, "Bench Chaser");
  info.SpawnState = BenchOneTicState(nullptr, nullptr, numstates);
  info.SpawnHealth = 100;
  info.Speed = 8;
  info.Radius = 8 << 16;
  info.Height = 16 << 16;
  info.Flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL;
  info.Alpha = info.Scale = 1 << 16;
  return type;
}

void RunObjects(benchmark::State& state, int32_t start) {
  static const int32_t type = ChaserType();
  mobj_t* quarry = P_SpawnMobj(512 << 16, 512 << 16, ONFLOORZ, nullptr, type);
  BenchRunGrid(state, type, start, kObjects, kTics, [quarry](mobj_t* mo) { mo->target = quarry; });
  A_RemoveSelf(quarry, nullptr, nullptr);
  P_RunThinkers();
}

void BM_Chasing(benchmark::State& state) {
  BenchLoadRoomOnce();
  static const int32_t start = BenchOneTicState(A_Chase, nullptr, numstates);
  RunObjects(state, start);
}
BENCHMARK(BM_Chasing);

void BM_Standing(benchmark::State& state) {
  BenchLoadRoomOnce();
  static const int32_t start = BenchOneTicState(nullptr, nullptr, numstates);
  RunObjects(state, start);
}
BENCHMARK(BM_Standing);

}  // namespace
