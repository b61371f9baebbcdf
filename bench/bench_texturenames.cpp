// Texture number lookups by name over 4000 textures: the shared name hint
// with its check against the plain search from texture 0 upward.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Base/m_smallmath.h"
#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_data_textures.h"

namespace {

constexpr int32_t kTextures = 4000;

// Both benchmarks call this; a count already at kTextures is taken to mean that the table is
// built, so the work is done once.
void BuildTable() {
  if (TextureCount == kTextures) return;
  TextureTable.assign(kTextures, texture_t{});
  for (int32_t t = 0; t < kTextures; t++) TextureTable[t].name = UpperName8("TEX" + std::to_string(t));
  TextureCount = kTextures;
  R_IndexTextureNames();
  M_ResetHashValues();
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  // 7919 shares no factor with 4000, so the 256 numbers all differ: 0, 3919, 3838 and so on. The
  // names are lower case while the table's are upper case.
  for (int32_t i = 0; i < 256; i++) names.push_back("tex" + std::to_string((i * 7919) % kTextures));
  return names;
}

// Folds the name once, then compares from 0 upward, so the lowest number wins among equal names;
// -1 means no match.
int32_t LinearSearch(std::string_view name) {
  const name8_t key = UpperName8(name);
  for (int32_t t = 0; t < TextureCount; t++)
    if (TextureTable[t].name == key) return t;
  return -1;
}

void BM_HintedLookup(benchmark::State& state) {
  BuildTable();
  TRendererTextureNames provider;
  const std::vector<std::string> names = Names();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(provider.FindTextureNumForName(names[i]));
    // Moves on to another name each pass and wraps after 256, so the timing is not that of one
    // table position.
    i = (i + 1) % names.size();
  }
}

void BM_LinearSearch(benchmark::State& state) {
  BuildTable();
  const std::vector<std::string> names = Names();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LinearSearch(names[i]));
    i = (i + 1) % names.size();
  }
}

}  // namespace

BENCHMARK(BM_HintedLookup);
BENCHMARK(BM_LinearSearch);
