// Compiling the GLOBAL program with "uses all" and an empty body, against
// preprocessing the same text alone, in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Base/c_print.h"
#include "scripting/lang/pl_preproc.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_units.h"

namespace {

const std::string kGlobal = "uses all;\r\nbegin\r\nend.\r\n";

void BM_CompileGlobalUsesAll(benchmark::State& state) {
  PS_InitProcedureLists();
  TKurnCompiler compiler;
  std::vector<uint8_t> out;
  for (auto _ : state)
    if (!compiler.Compile(kGlobal, out)) state.SkipWithError("compile");
  benchmark::DoNotOptimize(out);
  PS_FreeProcedureLists();
}

void BM_PreprocessGlobal(benchmark::State& state) {
  std::string out;
  TPLMessage error;
  for (auto _ : state) {
    TPLPreprocessor pp;
    pp.Define("TARNO");
    if (!pp.Run(kGlobal, "", out, error)) state.SkipWithError("preprocess");
    benchmark::DoNotOptimize(out);
  }
}

}  // namespace

BENCHMARK(BM_CompileGlobalUsesAll);
BENCHMARK(BM_PreprocessGlobal);
BENCHMARK_MAIN();
