// Whole tics on freedoom2's MAP01 (14 monsters), MAP12 (134) and MAP28
// (194) through the trace harness: every monster woken against a god-mode
// ship that flies the same path on every run, against the same map with its
// monsters standing. Each run is 2,000 tics; the counters are the median,
// the 99th percentile and the mean of one P_Ticker call in microseconds of
// the thread's processor time, and the label the world hash after the last
// tic (the same before and after a change that keeps the bits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "harness/wt_run.h"
#include "harness/wt_script.h"
#include "resources/w_wadwriter.h"
#include "world/info.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/p_worldhash.h"

namespace {

const char* const FREEDOOM2 = "/usr/share/games/doom/freedoom2.wad";
constexpr int32_t TICS = 2000;

// Straight runs and turns, repeated: the ship crosses rooms and meets walls.
const char* const FLIGHT =
    "70 0 forwardmove=50\n"
    "30 0 forwardmove=40 angleturn=700\n"
    "50 0 forwardmove=50 sidemove=20\n"
    "25 0 forwardmove=30 angleturn=-900\n"
    "70 0 forwardmove=50\n"
    "30 0 forwardmove=45 angleturn=1200\n"
    "25 0 forwardmove=-30\n";

// The map's lumps (the marker and the ones after it up to the next marker)
// under the name E1M1 in a WAD of their own: the harness names maps ExMy.
bool WriteMapWad(const std::string& mapname, const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(FREEDOOM2, "rb");
  if (!f) {
    error = std::string(FREEDOOM2) + " is not installed";
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  auto read32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  const int32_t count = read32(4), directory = read32(8);
  const char* const parts[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                               "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
  auto nameat = [&](int32_t i) {
    const char* p = reinterpret_cast<const char*>(&bytes[directory + 16 * i + 8]);
    return std::string(p, strnlen(p, 8));
  };
  TWadWriter wad;
  for (int32_t i = 0; i < count; i++) {
    if (nameat(i) != mapname) continue;
    wad.AddSeparator("E1M1");
    for (int32_t j = i + 1; j < count; j++) {
      const std::string name = nameat(j);
      if (std::find(std::begin(parts), std::end(parts), name) == std::end(parts)) break;
      wad.AddData(name, &bytes[read32(directory + 16 * j)], read32(directory + 16 * j + 4));
    }
    return wad.SaveToFile(path);
  }
  error = "no " + mapname + " in " + FREEDOOM2;
  return false;
}

bool wake = false;

// The ship cannot die; with wake, every monster sees it at once.
void Populate() {
  mobj_t* ship = players[0].mo;
  if (!ship) return;
  players[0].cheats |= CF_GODMODE;
  if (!wake) return;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    auto* mo = reinterpret_cast<mobj_t*>(t);
    if (!(mo->flags & MF_COUNTKILL) || mo->health <= 0 || !mobjinfo[mo->type].SeeState) continue;
    mo->target = ship;
    P_SetMobjState(mo, mobjinfo[mo->type].SeeState);
  }
}

// Thread processor time: the machine may be busy with other work.
double ThreadMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Arguments: map number, monsters awake.
void BM_MapTics(benchmark::State& state) {
  const int32_t map = static_cast<int32_t>(state.range(0));
  char name[8];
  std::snprintf(name, sizeof(name), "MAP%02d", map);
  char folder[] = "/tmp/bench_ticmaps.XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
  traceoptions_t options;
  options.wad = std::string(folder) + "/" + name + ".wad";
  std::string error;
  const bool written = WriteMapWad(name, options.wad, error);
  if (written && !WT_ParseScript(FLIGHT, options.script, error)) std::abort();
  // The trace sets the level up and wakes the monsters; the tics run here,
  // as the trace runs them, with one hash at the end.
  options.tics = 0;
  options.populate = Populate;
  wake = state.range(1) != 0;
  const int32_t flight = options.script.Length();
  std::vector<double> tictimes;
  std::string hash;
  for (auto _ : state) {
    traceresult_t result;
    if (!written || !WT_RunTrace(options, result, error)) break;
    tictimes.clear();
    tictimes.reserve(TICS);
    for (int32_t tic = 0; tic < TICS; tic++) {
      players[0].cmd = options.script.CommandAt(0, tic % flight);
      const double start = ThreadMicroseconds();
      P_Ticker();
      tictimes.push_back(ThreadMicroseconds() - start);
    }
    hash = P_WorldHash();
  }
  std::filesystem::remove_all(folder);
  if (!error.empty()) return state.SkipWithError(error.c_str());
  double sum = 0;
  for (const double t : tictimes) sum += t;
  std::sort(tictimes.begin(), tictimes.end());
  state.counters["median_us"] = tictimes[tictimes.size() / 2];
  state.counters["p99_us"] = tictimes[tictimes.size() * 99 / 100];
  state.counters["mean_us"] = sum / static_cast<double>(tictimes.size());
  state.SetLabel(std::string(name) + (wake ? " awake " : " standing ") + hash.substr(0, 12));
}
BENCHMARK(BM_MapTics)
    ->ArgsProduct({{1, 12, 28}, {0, 1}})
    ->ArgNames({"map", "awake"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
