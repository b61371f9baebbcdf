// Key lookups over 50,000 live map objects: the 8192-bucket index against the
// walk of the thinker ring.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Base/z_zone.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

// Times key lookups through MobjList and through P_FindMobjFromKey over one shared set of objects.
// BuildWorld creates the zone, the thinker ring and the objects on its first call and returns the
// same key list afterwards. Both benchmarks therefore search identical data, and the setup stays
// outside their timed loops.
constexpr int32_t kObjects = 50000;

// The keys looked up, spread over the whole ring.
const std::vector<uint32_t>& BuildWorld() {
  static std::vector<uint32_t> keys;
  if (!keys.empty()) return keys;
  Z_Init();
  MObj_Init();
  P_InitThinkers();
  P_ResetMobjKeys();
  for (int32_t i = 0; i < kObjects; i++) {
    auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
    std::memset(mo, 0, sizeof(*mo));
    mo->key = P_NewMobjKey();
    mo->thinker.function = P_MobjThinker;
    P_AddThinker(&mo->thinker);
  }
  // 7919 shares no factor with 50,000, so the 256 keys are distinct and lie in 1..50,000: i = 1
  // gives 7920, i = 7 gives 5434.
  for (int32_t i = 0; i < 256; i++) keys.push_back(static_cast<uint32_t>((i * 7919) % kObjects + 1));
  return keys;
}

void BM_MobjListFind(benchmark::State& state) {
  const std::vector<uint32_t>& keys = BuildWorld();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MobjList->FindMobjFromKey(keys[i]));
    i = (i + 1) % keys.size();
  }
}

void BM_RingWalkFind(benchmark::State& state) {
  const std::vector<uint32_t>& keys = BuildWorld();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(P_FindMobjFromKey(keys[i]));
    i = (i + 1) % keys.size();
  }
}

}  // namespace

BENCHMARK(BM_MobjListFind);
BENCHMARK(BM_RingWalkFind);
