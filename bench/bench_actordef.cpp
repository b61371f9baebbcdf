// Compiling 200 actors of 25 states with gotos each, against parsing the
// patch texts they become alone: what the actor language adds to the patch
// parser.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "scripting/deh_main.h"
#include "scripting/sc_actordef.h"
#include "world/info.h"

namespace {

constexpr int32_t kActors = 200;

std::string Definitions() {
  std::string text;
  for (int32_t a = 0; a < kActors; a++) {
    // Names run from Bench0 to Bench199 and the numbers after them from 5000 to 5199, so no two
    // actors share either.
    const std::string name = "Bench" + std::to_string(a);
    text += "ACTOR " + name + " " + std::to_string(5000 + a) + "\r\n{\r\nHealth 20\r\nRadius 16\r\nMONSTER\r\n";
    // The frame letters add up to 25 states an actor: AB 2, ABCD 4, EFGH 4, IJK 3, LW 2 and
    // MNOPQRSTUV 10.
    text += "States\r\n{\r\nSpawn:\r\nBNCH AB 10 A_Look\r\nLoop\r\nSee:\r\nBNCH ABCD 4 A_Chase\r\n";
    text += "Fly:\r\nBNCH EFGH 4 A_Chase(1, 2)\r\nGoto See+1\r\nMissile:\r\nBNCH IJK 6 A_FaceTarget\r\n";
    text += "Goto Fly\r\nPain:\r\nBNCH LW 3 A_Pain\r\nGoto See\r\nDeath:\r\nBNCH MNOPQRSTUV 5\r\nStop\r\n}\r\n}\r\n";
  }
  return text;
}

// Capture receives only the text, so it finds its destination here. Texts() points this at a local
// string, which is valid only until that function returns.
std::string* capture = nullptr;
void Capture(const std::string& text) { *capture += text; }

struct TTexts {
  std::string definitions;
  std::vector<std::string> patches;
};

// The patch texts, as the parser prints them with -devparm.
const TTexts& Texts() {
  static TTexts texts;
  if (!texts.patches.empty()) return texts;
  texts.definitions = Definitions();
  I_InitInfo(true);
  DEH_Init();
  SC_Init();
  std::string printed;
  capture = &printed;
  const TPrintHook previous = PrintHook;
  PrintHook = Capture;
  devparm = true;
  SC_ParseActordefLump(texts.definitions);
  devparm = false;
  PrintHook = previous;
  // Has to match the printed line character for character, spelling included; otherwise no patch
  // is found and the list stays empty.
  static const std::string kBegin = "SC_SubmitParsedData(): Submiting actordef lump to DEH subsystem:\r\n";
  for (size_t at = printed.find(kBegin); at != std::string::npos; at = printed.find(kBegin, at)) {
    // Moves past the marker, so that the patch starts after it and the next search can't find the
    // same marker again.
    at += kBegin.size();
    texts.patches.push_back(printed.substr(at, printed.find("--------\r\n", at) - at));
  }
  return texts;
}

void Quiet(const std::string&) {}

void Reset() {
  SC_ShutDown();
  Info_ShutDown();
  I_InitInfo(true);
  SC_Init();
}

// Each round over fresh tables.
template <class Parse>
void Rounds(benchmark::State& state, Parse parse) {
  const TTexts& texts = Texts();
  // Set after Texts(), which swaps the hook for its own capture and puts the former one back.
  PrintHook = Quiet;
  for (auto _ : state) {
    state.PauseTiming();
    // Both parsers add to global tables, so every round gets new ones, built while the clock is
    // paused.
    Reset();
    state.ResumeTiming();
    parse(texts);
  }
  state.counters["actors"] = static_cast<double>(texts.patches.size());
}

void BM_ActorDefinitions(benchmark::State& state) {
  Rounds(state, [](const TTexts& texts) { SC_ParseActordefLump(texts.definitions); });
}

void BM_TheirPatchTextsAlone(benchmark::State& state) {
  Rounds(state, [](const TTexts& texts) {
    for (const std::string& patch : texts.patches) DEH_ParseText(patch);
  });
}

}  // namespace

BENCHMARK(BM_ActorDefinitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheirPatchTextsAlone)->Unit(benchmark::kMillisecond);
