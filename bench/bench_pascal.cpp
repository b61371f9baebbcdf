// The script executor on fib(30) and a 20,000,000-step loop, against Lua 5.4
// running the same two programs in the same run.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>
#include <vector>

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"

namespace {

const char* const kPascalFib =
    "var Answer: Integer;\n"
    "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;\n"
    "begin Answer := Fib(30); end.";
const char* const kPascalLoop =
    "var Answer: Integer;\n"
    "procedure Loop; var s, i: Integer; begin s := 0; for i := 1 to 20000000 do s := s + i; Answer := s; end;\n"
    "begin Loop; end.";
const char* const kLuaFib =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "answer = fib(30)";
const char* const kLuaLoop =
    "local s = 0 for i = 1, 20000000 do s = (s + i) & 0xFFFFFFFF end\n"
    "answer = s";

void RunPascal(benchmark::State& state, const char* source) {
  TPLCompiler compiler;
  std::vector<uint8_t> code;
  TPLExec exec;
  if (!compiler.Compile(source, code) || !exec.Load(code)) {
    state.SkipWithError("compile");
    return;
  }
  for (auto _ : state) {
    if (!exec.RunMain()) state.SkipWithError("run");
    benchmark::DoNotOptimize(exec.Global(0).bytes);
  }
}

void RunLua(benchmark::State& state, const char* source) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (auto _ : state) {
    if (luaL_dostring(L, source) != 0) state.SkipWithError("lua");
  }
  lua_close(L);
}

void BM_PascalFib30(benchmark::State& state) { RunPascal(state, kPascalFib); }
void BM_LuaFib30(benchmark::State& state) { RunLua(state, kLuaFib); }
void BM_PascalLoop20M(benchmark::State& state) { RunPascal(state, kPascalLoop); }
void BM_LuaLoop20M(benchmark::State& state) { RunLua(state, kLuaLoop); }

}  // namespace

BENCHMARK(BM_PascalFib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaFib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PascalLoop20M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLoop20M)->Unit(benchmark::kMillisecond);
