// Editor-number lookups over 10,000 types, as the map spawner makes one for
// every thing: the 65536-slot cache against the plain search from the last
// type down.
#include <benchmark/benchmark.h>

#include <vector>

#include "world/info.h"
#include "world/info_lookup.h"

namespace {

constexpr int32_t kTypes = 10000;

// The editor numbers looked up, spread over the whole table.
const std::vector<int32_t>& BuildTables() {
  static std::vector<int32_t> ednums;
  if (!ednums.empty()) return ednums;
  I_InitInfo(true);
  while (nummobjtypes < kTypes) {
    const int32_t type = Info_GetNewMobjInfo();
    mobjinfo[type].KurnEdNum = 10000 + type;
  }
  for (int32_t i = 0; i < 256; i++) ednums.push_back(10000 + 150 + (i * 7919) % (kTypes - 150));
  return ednums;
}

int32_t LinearSearch(int32_t ednum) {
  for (int32_t i = nummobjtypes - 1; i >= 0; --i)
    if (mobjinfo[i].KurnEdNum == ednum) return i;
  return -1;
}

void BM_EditorNumberCache(benchmark::State& state) {
  const std::vector<int32_t>& ednums = BuildTables();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Info_GetMobjNumForEditorNumber(ednums[i]));
    i = (i + 1) % ednums.size();
  }
}

void BM_EditorNumberLinearSearch(benchmark::State& state) {
  const std::vector<int32_t>& ednums = BuildTables();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LinearSearch(ednums[i]));
    i = (i + 1) % ednums.size();
  }
}

}  // namespace

BENCHMARK(BM_EditorNumberCache);
BENCHMARK(BM_EditorNumberLinearSearch);
