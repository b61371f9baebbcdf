// The world hash a trace records after every tic, against the tic itself: the
// two-room scenario with 1000 more barrels, one P_Ticker call against one dump
// and SHA-1 of the world it leaves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/d_types.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "world/info_lookup.h"
#include "world/p_mobj.h"
#include "world/p_ticker.h"
#include "world/p_worldhash.h"

namespace {

void ManyBarrels() {
  WT_Scenarios()[0].populate();
  const int32_t barrel = Info_GetMobjNumForName("Barrel");
  for (int32_t i = 0; i < 1000; i++)
    P_SpawnMobj((16 + i % 480) * FRACUNIT, (16 + i / 40 * 9) * FRACUNIT, ONFLOORZ, nullptr, barrel);
}

void SetUpWorld() {
  static bool done = false;
  if (done) return;
  done = true;
  char folder[] = "/tmp/bench_worldhash.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  traceoptions_t options;
  std::string error;
  if (!WT_ScenarioOptions(WT_Scenarios()[0], folder, options, error)) std::abort();
  options.tics = 0;
  options.populate = ManyBarrels;
  traceresult_t result;
  if (!WT_RunTrace(options, result, error)) std::abort();
  std::filesystem::remove_all(folder);
}

void BM_Tic(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) P_Ticker();
}
BENCHMARK(BM_Tic);

void BM_DumpAndHash(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) benchmark::DoNotOptimize(P_WorldHash());
}
BENCHMARK(BM_DumpAndHash);

void BM_DumpOnly(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) {
    TWorldDump dump;
    P_DumpWorld(dump);
    benchmark::DoNotOptimize(dump.Bytes().data());
    state.counters["bytes"] = static_cast<double>(dump.Bytes().size());
  }
}
BENCHMARK(BM_DumpOnly);

}  // namespace
