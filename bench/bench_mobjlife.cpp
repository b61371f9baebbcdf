// 10,000 map objects spawned into a room and removed again (freed by the next
// ring walk), against as many bare 412-byte zone blocks allocated and freed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_maploader.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t kObjects = 10000;
constexpr int32_t kRecordSize = 412;

void BM_SpawnAndRemoveMobjs(benchmark::State& state) {
  BenchLoadRoomOnce();
  std::vector<mobj_t*> spawned(kObjects);
  for (auto _ : state) {
    for (int32_t i = 0; i < kObjects; i++)
      spawned[i] = P_SpawnMobj((16 + i % 992) << 16, (16 + i / 11 % 992) << 16, ONFLOORZ, nullptr, MT_POSSESSED);
    for (mobj_t* mo : spawned) A_RemoveSelf(mo, nullptr, nullptr);
    P_RunThinkers();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SpawnAndRemoveMobjs);

void BM_ZoneRecordsOnly(benchmark::State& state) {
  BenchLoadRoomOnce();
  std::vector<void*> blocks(kObjects);
  for (auto _ : state) {
    for (int32_t i = 0; i < kObjects; i++) blocks[i] = Z_Malloc(kRecordSize, ZONE_LEVEL, nullptr);
    for (void* block : blocks) Z_Free(block);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ZoneRecordsOnly);

}  // namespace
