// A second of ONTICK calls (3,500) into an empty script procedure against
// the same calls into an empty C++ function through the same hook; and the
// map-script block of 10,000 integer globals against a memcpy of its bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "scripting/ps_serializer.h"
#include "world/p_ticker.h"

namespace {

constexpr int32_t kTicks = 3500;

// The script system with `source` as the map's program and its events linked.
bool StartMapScript(const std::string& source) {
  PrintHook = [](const std::string&) {};
  if (!psmanager) PS_Init();
  std::vector<uint8_t> code;
  if (!psmanager->Compiler.Compile(source, code) || !psmanager->MapExec.LoadData(code)) return false;
  psmanager->Events.LinkEvents();
  return true;
}

void EmptyTick(int32_t) { benchmark::ClobberMemory(); }

void BM_OnTickScript(benchmark::State& state) {
  if (!StartMapScript("procedure OnTick(t: Integer); begin end; begin end.")) return state.SkipWithError("compile");
  void (*tick)(int32_t) = P_TickerSteps.Tick;
  for (auto _ : state)
    for (int32_t t = 0; t < kTicks; ++t) tick(t);
}

void BM_OnTickNative(benchmark::State& state) {
  void (*volatile hook)(int32_t) = EmptyTick;
  for (auto _ : state)
    for (int32_t t = 0; t < kTicks; ++t) hook(t);
}

std::string ManyGlobals() {
  std::string source = "var ";
  for (int32_t i = 0; i < 10000; ++i) source += "g" + std::to_string(i) + (i + 1 < 10000 ? ", " : ": Integer;");
  return source + " begin end.";
}

void BM_SaveManyGlobals(benchmark::State& state) {
  if (!StartMapScript(ManyGlobals())) return state.SkipWithError("compile");
  std::vector<uint8_t> block;
  for (auto _ : state) {
    block.clear();
    PS_MapScriptSave(block);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}

void BM_MemcpyManyGlobals(benchmark::State& state) {
  std::vector<uint8_t> from(8 + 4 * 10000, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * from.size()));
}

}  // namespace

BENCHMARK(BM_OnTickScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnTickNative)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveManyGlobals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyManyGlobals)->Unit(benchmark::kMicrosecond);
