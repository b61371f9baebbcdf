// The world's savegame blocks: saving and loading the map objects of the
// savegame scene grown to 10,000 objects, against copying the same bytes
// with memcpy; the run-length coder on the grid, actions and triggers
// against memcpy and zlib level 1, in the same run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/d_types.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "world/info_lookup.h"
#include "world/m_rle.h"
#include "world/p_customparams.h"
#include "world/p_gamelumps.h"
#include "world/p_mobj.h"
#include "world/p_saveblocks.h"
#include "world/p_saveg.h"
#include "world/tz_grid.h"

namespace {

// Runs the scenario's own populate first, then adds the objects in rows of 200, one unit apart,
// with 4 units between rows. Object 1234 lands at x 334 and y 34. Every third object, 3334 in all,
// also gets a custom parameter, so the block holds objects both with and without one.
void TenThousand() {
  WT_FindScenario("savegame")->populate();
  const int32_t type = Info_GetMobjNumForName("Swarm Homer");
  for (int32_t i = 0; i < 10000; i++) {
    mobj_t* mo = P_SpawnMobj((300 + i % 200) * FRACUNIT, (10 + i / 200 * 4) * FRACUNIT, 40 * FRACUNIT, nullptr, type);
    if (i % 3 == 0) P_SetMobjCustomParam(mo, "ROUND", i);
  }
}

// Each benchmark here reaches this directly or through Table, and only the first call does the
// work. The world it leaves in the globals is shared by them all. A failure aborts the program, as
// there would be nothing to measure.
void SetUpWorld() {
  static bool done = false;
  if (done) return;
  done = true;
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char folder[] = "/tmp/bench_savegame.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  traceoptions_t options;
  std::string error;
  if (!WT_ScenarioOptions(*WT_FindScenario("savegame"), folder, options, error)) std::abort();
  // These two are set after WT_ScenarioOptions has filled the options, so that they replace the
  // scenario's own length and populate function.
  options.tics = 0;
  options.populate = TenThousand;
  traceresult_t result;
  if (!WT_RunTrace(options, result, error)) std::abort();
  std::filesystem::remove_all(folder);
}

// Every call archives into a new writer, so the save benchmark also pays for the writer's memory
// and for the returned vector.
std::vector<uint8_t> ObjectBlock() {
  TSaveWriter out;
  P_ArchiveThinkers(out);
  return out.Bytes();
}

void BM_SaveObjects(benchmark::State& state) {
  SetUpWorld();
  for (auto _ : state) benchmark::DoNotOptimize(ObjectBlock().data());
}
BENCHMARK(BM_SaveObjects);

// Each load reads the block it saved, so the world stays the same.
void BM_LoadObjects(benchmark::State& state) {
  SetUpWorld();
  const std::vector<uint8_t> bytes = ObjectBlock();
  for (auto _ : state) {
    // A new reader for each iteration makes every load start at the first byte of the block.
    TSaveReader in(bytes.data(), bytes.size());
    P_UnArchiveThinkers(in);
  }
}
BENCHMARK(BM_LoadObjects);

void BM_CopyObjectBytes(benchmark::State& state) {
  SetUpWorld();
  const std::vector<uint8_t> bytes = ObjectBlock();
  // Allocated before the loop, so that only the copy is timed.
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyObjectBytes);

// 0: the grid's cells, 1: the action records, 2: the trigger records.
std::vector<uint8_t> Table(int64_t which) {
  // The tables below are globals that the scene fills, so the world must exist before they are
  // read.
  SetUpWorld();
  if (which == 0) {
    std::vector<uint8_t> cells(sizeof TZ_GridCells);
    std::memcpy(cells.data(), TZ_GridCells, cells.size());
    return cells;
  }
  // The scene's few records, repeated to a level's worth.
  const auto* first = which == 1 ? TarnoActions->bytes : TarnoTriggers->bytes;
  // Whole sets of records are appended until the table reaches 64 KiB, so it may end a little
  // above: a set of 1000 bytes is repeated 66 times, to 66,000. The scene must hold at least one
  // record of the kind asked for, or the table would never grow.
  const size_t size = which == 1 ? NumTarnoActions * sizeof(tarnoaction_t) : NumTarnoTriggers * sizeof(tarnotrigger_t);
  std::vector<uint8_t> table;
  while (table.size() < 64 * 1024) table.insert(table.end(), first, first + size);
  return table;
}

void BM_RLECompress(benchmark::State& state) {
  const std::vector<uint8_t> table = Table(state.range(0));
  // Sized for the coder's bound and allocated once, outside the timed loop.
  std::vector<uint8_t> out(static_cast<size_t>(M_RLECompressBound(static_cast<int32_t>(table.size()))));
  for (auto _ : state)
    benchmark::DoNotOptimize(M_RLECompress(table.data(), out.data(), static_cast<int32_t>(table.size())));
  // The rate counts uncompressed bytes, as in the three benchmarks below, so all four can be
  // compared directly.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_RLECompress)->Arg(0)->Arg(1)->Arg(2);

void BM_RLEDecompress(benchmark::State& state) {
  const std::vector<uint8_t> table = Table(state.range(0));
  std::vector<uint8_t> coded(static_cast<size_t>(M_RLECompressBound(static_cast<int32_t>(table.size()))));
  // The coded length is kept because the decoder is told both how much to read and how much room
  // the output has.
  const int32_t n = M_RLECompress(table.data(), coded.data(), static_cast<int32_t>(table.size()));
  std::vector<uint8_t> out(table.size());
  for (auto _ : state)
    benchmark::DoNotOptimize(M_RLEDecompress(coded.data(), out.data(), n, static_cast<int32_t>(out.size())));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_RLEDecompress)->Arg(0)->Arg(1)->Arg(2);

void BM_TableMemcpy(benchmark::State& state) {
  const std::vector<uint8_t> table = Table(state.range(0));
  std::vector<uint8_t> out(table.size());
  for (auto _ : state) {
    std::memcpy(out.data(), table.data(), table.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_TableMemcpy)->Arg(0)->Arg(1)->Arg(2);

void BM_ZlibLevel1(benchmark::State& state) {
  const std::vector<uint8_t> table = Table(state.range(0));
  std::vector<uint8_t> out(compressBound(table.size()));
  for (auto _ : state) {
    // compress2 reads this as the room in the buffer and overwrites it with the compressed size.
    // It is set anew each time, or the second pass would have only the first result's size to work
    // in.
    uLongf length = out.size();
    benchmark::DoNotOptimize(compress2(out.data(), &length, table.data(), table.size(), 1));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_ZlibLevel1)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
