// 10,000 map objects written to their 412-byte savegame form field by field,
// against as many plain 412-byte copies.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "world/p_mobjrecord.h"
#include "world/p_mobjsave.h"

namespace {

// Compares P_WriteMobjRecord with a plain memcpy over the same generated objects. Objects builds
// the input before timing starts. Both loops then fill one preallocated buffer, record i beginning
// at i * MOBJ_RECORD_SIZE.
constexpr int32_t kRecords = 10000;

std::vector<mobj_t> Objects() {
  std::vector<mobj_t> objects(kRecords);
  for (int32_t i = 0; i < kRecords; i++) {
    auto* bytes = reinterpret_cast<uint8_t*>(&objects[i]);
    for (size_t b = 0; b < sizeof(mobj_t); b++) bytes[b] = static_cast<uint8_t>(b + i);
    objects[i].thinker = {};
    // The byte pattern is no usable address, so these pointers are set after the fill: each object
    // links to the one before it, the first to none. The links survive the return because
    // returning the local vector keeps its storage.
    objects[i].target = objects[i].tracer = objects[i].master = i > 0 ? &objects[i - 1] : nullptr;
    objects[i].player = nullptr;
    objects[i].customparams = nullptr;
  }
  return objects;
}

void BM_WriteRecords(benchmark::State& state) {
  const std::vector<mobj_t> objects = Objects();
  std::vector<uint8_t> out(size_t{kRecords} * MOBJ_RECORD_SIZE);
  for (auto _ : state) {
    for (int32_t i = 0; i < kRecords; i++) P_WriteMobjRecord(objects[i], out.data() + i * MOBJ_RECORD_SIZE);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_MemcpyRecords(benchmark::State& state) {
  const std::vector<mobj_t> objects = Objects();
  std::vector<uint8_t> out(size_t{kRecords} * MOBJ_RECORD_SIZE);
  for (auto _ : state) {
    for (int32_t i = 0; i < kRecords; i++)
      std::memcpy(out.data() + i * MOBJ_RECORD_SIZE, &objects[i], MOBJ_RECORD_SIZE);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_WriteRecords);
BENCHMARK(BM_MemcpyRecords);
