// 500 objects reading an expression parameter every tic for 35 tics against
// the same objects reading a constant, and variable lookups by hash against a
// standard hashed map.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/c_print.h"
#include "scripting/ps_globals.h"
#include "scripting/sc_actorevaluator.h"
#include "scripting/sc_params.h"
#include "world/info.h"
#include "world/p_mobjrecord.h"

namespace {

// Measures two script paths: action parameters read through TActionParamList, and named integers
// read from TGlobalVariablesList. ReadEveryTic runs the same loop for either parameter text, so
// the two results differ only by the cost of the text. The lookup pair shares the list from Names,
// and both containers are filled before timing starts.
constexpr int32_t kObjects = 500;
constexpr int32_t kTics = 35;
constexpr int32_t kVariables = 10000;

void Discard(const std::string&) {}

void InitOnce() {
  static const bool done = [] {
    // The hook is replaced before the tables are set up, so messages printed through it during
    // setup are dropped.
    PrintHook = Discard;
    I_InitInfo(false);
    SC_InitActorEvaluator();
    PS_InitGlobals();
    return true;
  }();
  (void)done;
}

void ReadEveryTic(benchmark::State& state, const char* text) {
  InitOnce();
  std::vector<mobj_t> objects(kObjects);
  std::memset(objects.data(), 0, sizeof(mobj_t) * objects.size());
  // Whole map units in 16.16 fixed point, so every object has a different x: object 3 stands at
  // 196608.
  for (int32_t i = 0; i < kObjects; i++) objects[i].x = i << 16;
  TActionParamList params(text);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t t = 0; t < kTics; t++)
      for (mobj_t& mo : objects) {
        // One parameter list serves all 500 objects, so the actor has to be set before each read;
        // otherwise the expression would be evaluated for the previous object.
        params.SetActor(&mo);
        sum += params.IntVal(0);
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kObjects * kTics);
}

void BM_ExpressionParameter(benchmark::State& state) { ReadEveryTic(state, "(RANDOM(1,6)*2+X)"); }
BENCHMARK(BM_ExpressionParameter);

void BM_ConstantParameter(benchmark::State& state) { ReadEveryTic(state, "(7)"); }
BENCHMARK(BM_ConstantParameter);

std::vector<std::string> Names() {
  std::vector<std::string> names;
  // Distinct names with gaps between their numbers: i = 2 gives VARIABLE15838. The largest
  // product, 9999 * 7919 = 79,182,081, fits in 32 bits.
  for (int32_t i = 0; i < kVariables; i++) names.push_back("VARIABLE" + std::to_string(i * 7919));
  return names;
}

void BM_VariableLookups(benchmark::State& state) {
  InitOnce();
  const std::vector<std::string> names = Names();
  TGlobalVariablesList store;
  for (int32_t i = 0; i < kVariables; i++) store.SetInteger(names[i], i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (const std::string& name : names) sum += store.GetInteger(name);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_VariableLookups);

void BM_UnorderedMapLookups(benchmark::State& state) {
  const std::vector<std::string> names = Names();
  std::unordered_map<std::string, int32_t> map;
  for (int32_t i = 0; i < kVariables; i++) map[names[i]] = i;
  for (auto _ : state) {
    int64_t sum = 0;
    // The result of find is used without an end check, which holds because the map was filled from
    // this same list.
    for (const std::string& name : names) sum += map.find(name)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kVariables);
}
BENCHMARK(BM_UnorderedMapLookups);

}  // namespace
