// The exact fixed-point forms against a naive double version of each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/m_fixed.h"

namespace {

// Steps a linear congruential generator, so a given seed yields the same operands on every run.
// The shift by 8 keeps the sign and leaves 24 bits, -128.0 to just under 128.0 in 16.16, so a
// product of two operands is at most 16384.0 and still fits.
std::vector<fixed_t> Operands(size_t count, uint32_t seed, bool positive) {
  std::vector<fixed_t> v(count);
  for (fixed_t& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<fixed_t>(seed) >> 8;
    if (positive && x < 0) x = -x;
    // A zero becomes the smallest step, 1, so no divisor in kB is zero.
    if (x == 0) x = 1;
  }
  return v;
}

const std::vector<fixed_t> kA = Operands(4096, 1, false);
const std::vector<fixed_t> kB = Operands(4096, 2, false);
const std::vector<fixed_t> kPositive = Operands(4096, 3, true);

// The raw product carries the 65536 scale twice, so one is divided out: 1.5 * 2.0 is 98304 *
// 131072 / 65536 = 196608, or 3.0.
fixed_t NaiveMul(fixed_t a, fixed_t b) {
  return static_cast<fixed_t>(std::nearbyint(static_cast<double>(a) * b / 65536.0));
}
// Here the scales cancel and one must be put back: 3.0 / 2.0 is 196608 / 131072 * 65536 = 98304,
// or 1.5.
fixed_t NaiveDiv(fixed_t a, fixed_t b) {
  return static_cast<fixed_t>(std::nearbyint(static_cast<double>(a) / b * 65536.0));
}
fixed_t NaiveSqrt(fixed_t a) {
  return static_cast<fixed_t>(std::nearbyint(std::sqrt(a / 65536.0) * 65536.0));
}

template <fixed_t (*F)(fixed_t, fixed_t)>
void BinaryLoop(benchmark::State& state) {
  for (auto _ : state) {
    // Unsigned because the total of 4096 results may wrap, which is undefined for a signed sum.
    uint32_t sum = 0;
    for (size_t i = 0; i < kA.size(); ++i) sum += static_cast<uint32_t>(F(kA[i], kB[i]));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kA.size()));
}

template <fixed_t (*F)(fixed_t)>
void UnaryLoop(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t sum = 0;
    for (fixed_t a : kPositive) sum += static_cast<uint32_t>(F(a));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPositive.size()));
}

void BM_FixedMul(benchmark::State& s) { BinaryLoop<FixedMul>(s); }
void BM_FixedMulFloor(benchmark::State& s) { BinaryLoop<FixedMulFloor>(s); }
void BM_NaiveDoubleMul(benchmark::State& s) { BinaryLoop<NaiveMul>(s); }
void BM_FixedDiv(benchmark::State& s) { BinaryLoop<FixedDiv>(s); }
void BM_FixedDivChecked(benchmark::State& s) { BinaryLoop<FixedDivChecked>(s); }
void BM_NaiveDoubleDiv(benchmark::State& s) { BinaryLoop<NaiveDiv>(s); }
void BM_FixedSqrt(benchmark::State& s) { UnaryLoop<FixedSqrt>(s); }
void BM_NaiveDoubleSqrt(benchmark::State& s) { UnaryLoop<NaiveSqrt>(s); }

}  // namespace

BENCHMARK(BM_FixedMul);
BENCHMARK(BM_FixedMulFloor);
BENCHMARK(BM_NaiveDoubleMul);
BENCHMARK(BM_FixedDiv);
BENCHMARK(BM_FixedDivChecked);
BENCHMARK(BM_NaiveDoubleDiv);
BENCHMARK(BM_FixedSqrt);
BENCHMARK(BM_NaiveDoubleSqrt);
