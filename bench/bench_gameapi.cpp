// A script loop of 1,000,000 GetActorX calls on a live key, against the same
// loop calling a native that does nothing, in the same run: the cost of
// resolving a key afresh on every call.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Base/m_strings.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/psg_actors.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"

namespace {

const char* const kLoop =
    "var Answer: Integer;\n"
    "procedure Loop; var s, i: Integer; begin s := 0; for i := 1 to 1000000 do s := s + %s(5); Answer := s; end;\n"
    "begin Loop; end.";

void RunLoop(benchmark::State& state, const char* function, TPLNative native) {
  MObj_Init();
  mobj_t mo{};
  mo.key = 5;
  mo.x = 3;
  MobjList->Add(&mo);
  TPLCompiler compiler;
  TPLExec exec;
  std::vector<uint8_t> code;
  std::string source(kLoop);
  source.replace(source.find("%s"), 2, function);
  compiler.Declare(std::string("function ") + function + "(const key: LongWord): Integer;");
  exec.RegisterNative(UpperCaseAscii(function), "i:i", native);
  exec.stepLimit = UINT64_MAX;
  const bool loaded = compiler.Compile(source, code) && exec.Load(code);
  if (!loaded) state.SkipWithError("compile");
  for (auto _ : state) benchmark::DoNotOptimize(loaded && exec.RunMain());
  MobjList->Remove(&mo);
  MObj_ShutDown();
}

void BM_GetActorXLoop1M(benchmark::State& state) { RunLoop(state, "GetActorX", PS_ActorNative("GetActorX")); }

void BM_EmptyNativeLoop1M(benchmark::State& state) {
  RunLoop(state, "Nothing", [](TPLNativeCall& call) {
    call.ReturnInt(3);
    return true;
  });
}

}  // namespace

BENCHMARK(BM_GetActorXLoop1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyNativeLoop1M)->Unit(benchmark::kMillisecond);
