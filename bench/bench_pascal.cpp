// The script executor against Lua 5.4 on the same work: fib(30), a
// 20,000,000-step loop, and a string-and-array workload. Each iteration runs
// the executor and then Lua, both compiled once beforehand, so that the two
// see the same machine load; the counters give the median of each and their
// ratio (executor / Lua), and each answer is checked against the other's.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"

namespace {

struct TWorkload {
  const char* pascal;
  const char* lua;
};

// Int64 on both sides: Lua's integers do not wrap at 32 bits.
const TWorkload kFib = {
    "var Answer: Int64;\n"
    "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;\n"
    "begin Answer := Fib(30); end.",
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "answer = fib(30)"};
const TWorkload kLoop = {
    "var Answer: Int64;\n"
    "procedure Loop; var s: Int64; i: Integer; begin s := 0; for i := 1 to 20000000 do s := s + i; Answer := s; "
    "end;\n"
    "begin Loop; end.",
    "local s = 0 for i = 1, 20000000 do s = s + i end\n"
    "answer = s"};
// An array of 1,000,000 numbers filled and summed, and 200,000 numbers
// turned into text, measured and compared.
const TWorkload kStringsAndArrays = {
    "var Answer: Int64;\n"
    "procedure Work; var a: array of Integer; i: Integer; n: Int64; t: string;\n"
    "begin SetLength(a, 1000000); for i := 0 to 999999 do a[i] := (i * 7) mod 1000;\n"
    "  n := 0; for i := 0 to 999999 do n := n + a[i];\n"
    "  for i := 1 to 200000 do begin t := IntToStr(i); n := n + Length(t); if t = '777' then n := n + 1; end;\n"
    "  Answer := n; end;\n"
    "begin Work; end.",
    "local a = {} for i = 0, 999999 do a[i] = (i * 7) % 1000 end\n"
    "local n = 0 for i = 0, 999999 do n = n + a[i] end\n"
    "for i = 1, 200000 do local t = tostring(i) n = n + #t if t == '777' then n = n + 1 end end\n"
    "answer = n"};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int64_t PascalAnswer(const TPLExec& exec) {
  const std::vector<uint8_t> bytes = exec.Global(0).bytes;
  int64_t v = 0;
  std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
  return v;
}

void RunBoth(benchmark::State& state, const TWorkload& work) {
  TPLCompiler compiler;
  std::vector<uint8_t> code;
  TPLExec exec;
  if (!compiler.Compile(work.pascal, code) || !exec.Load(code)) {
    state.SkipWithError("compile");
    return;
  }
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_loadstring(L, work.lua) != 0) {
    state.SkipWithError("lua compile");
    lua_close(L);
    return;
  }
  std::vector<double> vm, lua;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = clock::now();
    if (!exec.RunMain()) state.SkipWithError("run");
    const auto t1 = clock::now();
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != 0) state.SkipWithError("lua run");
    const auto t2 = clock::now();
    vm.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    lua.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  lua_getglobal(L, "answer");
  if (lua_tointeger(L, -1) != PascalAnswer(exec)) state.SkipWithError("the answers differ");
  lua_close(L);
  const double vmMedian = Median(vm), luaMedian = Median(lua);
  state.counters["vm_ms"] = vmMedian;
  state.counters["lua_ms"] = luaMedian;
  state.counters["vm_per_lua"] = luaMedian > 0 ? vmMedian / luaMedian : 0;
}

void BM_Fib30(benchmark::State& state) { RunBoth(state, kFib); }
void BM_Loop20M(benchmark::State& state) { RunBoth(state, kLoop); }
void BM_StringsAndArrays(benchmark::State& state) { RunBoth(state, kStringsAndArrays); }

}  // namespace

BENCHMARK(BM_Fib30)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Loop20M)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StringsAndArrays)->Unit(benchmark::kMillisecond)->MinTime(2.0);
