// One tic of a level with 5,000 standing game things and 20 kind-26 gates,
// each held by the last thing of the ring so that it walks the whole ring
// every tic, against the same level's tic without the gates, in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/world/tarno_records.h"
#include "bench_maploader.h"
#include "resources/m_lebytes.h"
#include "world/info.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_actions.h"
#include "world/tz_records.h"

namespace {

constexpr int32_t kThings = 5000;
constexpr int32_t kGates = 20;
constexpr int32_t kIds = 20;
constexpr int16_t kHolder = 32000;

std::vector<tarnoaction_t> gates;

// The things, standing for ever, shootable and alive (a gate opens once no
// listed thing is), with ids 0..99 but the last, which holds every gate.
void SpawnThings() {
  static bool spawned = false;
  if (spawned) return;
  spawned = true;
  BenchLoadRoomOnce();
  const int32_t stand = Info_GetNewState();
  states[stand].sprite = 1;
  states[stand].tics = -1;
  mobjinfo[MT_POSSESSED].SpawnState = stand;
  for (int32_t i = 0; i < kThings; i++) {
    mobj_t* mo = P_SpawnMobj((16 + i % 992) << 16, (16 + i / 11 % 992) << 16, ONFLOORZ, nullptr, MT_POSSESSED);
    mo->spawnpoint.options = MTF_GAMETHING;
    mo->flags |= MF_SHOOTABLE;
    mo->health = 100;
    mo->spawnpoint.word4 = static_cast<int16_t>(i == kThings - 1 ? kHolder : i % 100);
  }
  for (int32_t g = 0; g < kGates; g++) {
    const std::string bytes = TarnoAction(26, 1);
    tarnoaction_t gate;
    std::copy(bytes.begin(), bytes.end(), gate.bytes);
    for (int32_t i = 0; i < kIds; i++) PutLE32(gate.bytes + 44 + 4 * i, i == kIds - 1 ? kHolder : 1000 + i);
    gates.push_back(gate);
  }
}

void RunTics(benchmark::State& state, int32_t actions) {
  SpawnThings();
  TarnoActions = gates.data();
  NumTarnoActions = actions;
  for (auto _ : state) {
    P_RunThinkers();
    TZ_RunActions();
    leveltime++;
  }
  int32_t shut = 0;
  for (int32_t g = 0; g < actions; g++) shut += TZ_ActionFinished(gates[static_cast<size_t>(g)]) == 0;
  state.counters["shutgates"] = shut;
  state.SetItemsProcessed(state.iterations());
}

void BM_TicWithGates(benchmark::State& state) { RunTics(state, kGates); }
BENCHMARK(BM_TicWithGates);

void BM_TicWithoutGates(benchmark::State& state) { RunTics(state, 0); }
BENCHMARK(BM_TicWithoutGates);

}  // namespace
