/*
 * Measures how fast TScriptEngine splits text into tokens. The text, a run of generated actor
 * definitions, is built once before timing; each pass then hands it to the engine and pulls tokens
 * until none is left. Throughput is reported in bytes of that text.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Base/sc_engine.h"

namespace {

// About 5 MB of actor-like definitions: keywords, numbers, braces, comments and strings.
std::string DefinitionText() {
  std::string text;
  // The size is tested between actors, so the text ends on a whole one, a little past 5,242,880
  // bytes.
  for (int i = 0; text.size() < 5 * 1024 * 1024; ++i) {
    const std::string n = std::to_string(i);
    text += "actor Monster" + n + " : BaseMonster " + n + "\r\n{\r\n";
    text += "  Radius 20\r\n  Height 56\r\n  Speed 8.5 // walking speed\r\n";
    text += "  Obituary \"%o was eaten by monster " + n + ".\"\r\n";
    text += "  States\r\n  {\r\n  Spawn:\r\n    POSS AB 10 A_Look\r\n    Loop\r\n";
    text += "  See:\r\n    POSS AABBCCDD 4 A_Chase(0, \"Missile\")\r\n    Loop\r\n  }\r\n}\r\n";
  }
  return text;
}

void BM_TokenizeDefinitions(benchmark::State& state) {
  const std::string text = DefinitionText();
  TScriptEngine sc;
  int64_t tokens = 0;
  for (auto _ : state) {
    // Set again for each pass, since the loop below runs the engine to the end of the text.
    sc.SetText(text);
    while (sc.GetString()) ++tokens;
  }
  benchmark::DoNotOptimize(tokens);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TokenizeDefinitions)->Unit(benchmark::kMillisecond);

}  // namespace
