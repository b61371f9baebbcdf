/*
 * Times DEH_ParseText on one large generated patch and, as a baseline, TDStringList cutting the
 * same text into lines. Both benchmarks build the text once before their loop and report bytes
 * processed, so their rates compare directly. Parsing changes global tables, so that loop sets
 * them up again before each pass.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "scripting/deh_main.h"
#include "sound/s_sfx.h"
#include "world/info.h"

namespace {

void Discard(const std::string&) {}

// 200 new types and 5,000 new states, as an actor-definition set makes them.
std::string PatchText() {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    // Thing i starts at frame i * 25, so the last one, 199, names frame 4975, still inside the
    // 5,000 frames that follow later in the text.
    text += "NEWTHING MONSTER" + n + "\r\nID # = " + std::to_string(3000 + i) +
            "\r\nINITIAL FRAME = NEWFRAME " + std::to_string(i * 25) +
            "\r\nHIT POINTS = 60\r\nBITS = SOLID+SHOOTABLE+COUNTKILL\r\nSPEED = 8\r\n"
            "SCALE = 1.5\r\nALERT SOUND = 0\r\n\r\n";
  }
  for (int s = 0; s < 5000; ++s) {
    text += "FRAME NEW " + std::to_string(s) + "\r\nSPRITE NUMBER = 1\r\nSPRITE SUBNUMBER = BRIGHT 2\r\n"
            "DURATION = 4\r\nNEXT FRAME = " + std::to_string(s + 1 < 5000 ? s + 1 : 0) +
            "\r\nCODEP FRAME = A_CUSTOMMISSILE(FOO, 32)\r\n\r\n";
  }
  return text;
}

void BM_ParsePatch(benchmark::State& state) {
  PrintHook = Discard;
  const std::string text = PatchText();
  for (auto _ : state) {
    // The clock stops here so that rebuilding the tables is not counted; the old info is shut down
    // before it is initialised again.
    state.PauseTiming();
    S_InitSfxTable();
    Info_ShutDown();
    I_InitInfo(true);
    DEH_Init();
    state.ResumeTiming();
    DEH_ParseText(text);
  }
  benchmark::DoNotOptimize(numstates);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePatch)->Unit(benchmark::kMillisecond);

// The baseline: the same text only cut into lines.
void BM_SplitPatchLines(benchmark::State& state) {
  const std::string text = PatchText();
  for (auto _ : state) {
    TDStringList lines;
    lines.SetTextStr(text);
    benchmark::DoNotOptimize(lines.GetCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitPatchLines)->Unit(benchmark::kMillisecond);

}  // namespace
