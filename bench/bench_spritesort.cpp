// The four vissprite sorts on random scales, each against std::stable_sort of
// the same pointers in the same run. Every pass sorts a fresh copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render_soft/core/r_spritesort.h"
#include "render_soft/core/r_vissprites.h"

namespace {

// The pointers are addresses inside records, so records must keep its size once they are filled
// in, and a copied TSortInput would still point at the original's records.
struct TSortInput {
  std::vector<vissprite_t> records;
  std::vector<vissprite_t*> pointers;
};

// Builds the input for n on first use and hands out the same one afterwards. The slots are indexed
// by n, so n must lie between 0 and 4096; the outer vector is never resized, which keeps returned
// references valid.
const TSortInput& Input(int32_t n) {
  static std::vector<TSortInput> inputs(4097);
  TSortInput& input = inputs[static_cast<size_t>(n)];
  if (input.records.empty()) {
    uint32_t seed = 51u + static_cast<uint32_t>(n);
    input.records.resize(static_cast<size_t>(n));
    for (vissprite_t& v : input.records) {
      seed = seed * 1664525u + 1013904223u;
      v.scale = static_cast<fixed_t>(seed >> 10);  // up to 2^22: two bucket passes
      v.mobjflags = 0;
    }
    for (vissprite_t& v : input.records) input.pointers.push_back(&v);
  }
  return input;
}

template <void (*Sort)(vissprite_t**, int32_t)>
void Method(benchmark::State& state) {
  const TSortInput& input = Input(static_cast<int32_t>(state.range(0)));
  std::vector<vissprite_t*> v = input.pointers;
  for (auto _ : state) {
    // Without this, passes after the first would sort pointers already in order. The copy is
    // timed, here and in StableSort alike.
    std::copy(input.pointers.begin(), input.pointers.end(), v.begin());
    Sort(v.data(), static_cast<int32_t>(v.size()));
    benchmark::DoNotOptimize(v.data());
  }
}

void StableSort(benchmark::State& state) {
  const TSortInput& input = Input(static_cast<int32_t>(state.range(0)));
  std::vector<vissprite_t*> v = input.pointers;
  for (auto _ : state) {
    std::copy(input.pointers.begin(), input.pointers.end(), v.begin());
    // The keys are worked out anew for each comparison; equal keys keep their input order.
    std::stable_sort(v.begin(), v.end(), [](const vissprite_t* a, const vissprite_t* b) {
      return R_VisSpriteSortKey(a) < R_VisSpriteSortKey(b);
    });
    benchmark::DoNotOptimize(v.data());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Input has slots up to 4096, so a larger size here needs more slots there.
  for (int64_t n : {32, 512, 1024, 4096}) b->Arg(n);
}

}  // namespace

BENCHMARK(Method<R_ExchangeSortVisSprites>)->Apply(Sizes);
BENCHMARK(Method<R_QuickSortVisSprites>)->Apply(Sizes);
BENCHMARK(Method<R_MergeSortVisSprites>)->Apply(Sizes);
BENCHMARK(Method<R_BucketSortVisSprites>)->Apply(Sizes);
BENCHMARK(StableSort)->Apply(Sizes);
