// 1,000 map objects that go to a state and add to a custom parameter every
// tic for 35 tics, against as many in states without actions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_maploader.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t kObjects = 1000;
constexpr int32_t kTics = 35;

// Two one-tic states in a ring; the first counts, the second goes back to the
// first while the count is below a million.
int32_t CountingLoop() {
  const int32_t count = numstates;
  const int32_t test = count + 1;
  BenchOneTicState(A_AddCustomParam, "(COUNT, 1)", test);
  BenchOneTicState(A_GoToIfCustomParamLess, ("(COUNT, 1000000, S_NULL+" + std::to_string(count) + ")").c_str(), count);
  return count;
}

int32_t IdleLoop() {
  const int32_t first = numstates;
  BenchOneTicState(nullptr, nullptr, first + 1);
  BenchOneTicState(nullptr, nullptr, first);
  return first;
}

void RunObjects(benchmark::State& state, int32_t start) {
  for (auto _ : state) {
    std::vector<mobj_t*> spawned(kObjects);
    for (int32_t i = 0; i < kObjects; i++) {
      spawned[i] = P_SpawnMobj((16 + i % 992) << 16, (16 + i / 31 * 30 % 992) << 16, ONFLOORZ, nullptr, MT_MISC0);
      P_SetMobjState(spawned[i], start);
    }
    for (int32_t t = 0; t < kTics; t++) P_RunThinkers();
    for (mobj_t* mo : spawned) A_RemoveSelf(mo, nullptr, nullptr);
    P_RunThinkers();
  }
  state.SetItemsProcessed(state.iterations() * kObjects * kTics);
}

void BM_CountingActions(benchmark::State& state) {
  BenchLoadRoomOnce();
  static const int32_t start = CountingLoop();
  RunObjects(state, start);
}
BENCHMARK(BM_CountingActions);

void BM_ActionlessStates(benchmark::State& state) {
  BenchLoadRoomOnce();
  static const int32_t start = IdleLoop();
  RunObjects(state, start);
}
BENCHMARK(BM_ActionlessStates);

}  // namespace
