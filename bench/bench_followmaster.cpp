// 1,000 map objects steering toward their master every tic for 35 tics,
// against as many standing in states without actions.
#include <benchmark/benchmark.h>

#include "bench_maploader.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t kObjects = 1000;
constexpr int32_t kTics = 35;

// A one-tic state that comes back to itself.
int32_t LoopState(actionf_t action, const char* params) { return BenchOneTicState(action, params, numstates); }

void RunObjects(benchmark::State& state, int32_t start) {
  mobj_t* master = P_SpawnMobj(512 << 16, 512 << 16, ONFLOORZ, nullptr, MT_MISC0);
  BenchRunGrid(state, MT_MISC0, start, kObjects, kTics, [master](mobj_t* mo) { mo->master = master; });
  A_RemoveSelf(master, nullptr, nullptr);
  P_RunThinkers();
}

void BM_FollowingMaster(benchmark::State& state) {
  BenchLoadRoomOnce();
  static const int32_t start = LoopState(A_FollowMaster, "(64, 8, 16, 4, 8)");
  RunObjects(state, start);
}
BENCHMARK(BM_FollowingMaster);

void BM_Standing(benchmark::State& state) {
  BenchLoadRoomOnce();
  static const int32_t start = LoopState(nullptr, nullptr);
  RunObjects(state, start);
}
BENCHMARK(BM_Standing);

}  // namespace
