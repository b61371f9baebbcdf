// Label resolution walks the whole state-name list and splits the synonym
// entries on the way: 10,000 lookups over 5,000 entries, a synonym in every
// fifth, against the same names in a hash map.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Base/m_strings.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/p_mobjrecord.h"

namespace {

constexpr int32_t kEntries = 5000;
constexpr int32_t kLookups = 10000;

struct TLabels {
  std::vector<std::string> labels;
  std::unordered_map<std::string, int32_t> map;
};

const TLabels& BuildLabels() {
  static TLabels built;
  if (!built.labels.empty()) return built;
  I_InitInfo(true);
  SC_Init();
  StateNames->Clear();
  for (int32_t i = 0; i < kEntries; i++) {
    const std::string name = "S_BENCH" + std::to_string(i);
    built.map[name] = i;
    if (i % 5 == 4) {
      const std::string synonym = "S_BENCHFLY" + std::to_string(i);
      built.map[synonym] = i;
      StateNames->Add(name + ", " + synonym);
    } else {
      StateNames->Add(name);
    }
  }
  // Spread over the list, every third one a synonym.
  for (int32_t i = 0; i < kLookups; i++) {
    const int32_t entry = (i * 7919) % kEntries;
    const bool synonym = i % 3 == 0 && entry % 5 == 4;
    built.labels.push_back((synonym ? "s_benchfly" : "s_bench") + std::to_string(entry));
  }
  return built;
}

void BM_StateLabelsThroughTheList(benchmark::State& state) {
  const TLabels& labels = BuildLabels();
  mobj_t actor{};
  for (auto _ : state)
    for (const std::string& label : labels.labels) benchmark::DoNotOptimize(SC_GetStateFromLabel(&actor, label));
}

void BM_StateLabelsThroughAHashMap(benchmark::State& state) {
  const TLabels& labels = BuildLabels();
  for (auto _ : state)
    for (const std::string& label : labels.labels) {
      const auto found = labels.map.find(UpperCaseAscii(TrimText(label)));
      benchmark::DoNotOptimize(found == labels.map.end() ? -1 : found->second);
    }
}

}  // namespace

BENCHMARK(BM_StateLabelsThroughTheList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateLabelsThroughAHashMap)->Unit(benchmark::kMillisecond);
