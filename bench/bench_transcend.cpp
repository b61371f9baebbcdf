// The engine's own long double transcendental functions against the C
// library's (x87 instructions and glibc's ldbl-96 code), the baseline, on the
// same arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/m_transcend.h"

namespace {

using ext = long double;

// count arguments spread over [lo, hi).
std::vector<ext> Arguments(ext lo, ext hi, size_t count, uint32_t seed) {
  // Fixed seeds give the same arguments on every run. The 32-bit seed wraps and is scaled to a
  // fraction below 1: seed 1 becomes 1015568748, about 0.2365, so the first of kAngles is about
  // -5.27.
  std::vector<ext> v(count);
  for (ext& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = lo + (hi - lo) * (seed / 4294967296.0L);
  }
  return v;
}

const std::vector<ext> kAngles = Arguments(-10, 10, 4096, 1);
// Past 2^63, where the x87 sine instruction no longer reduces its operand. The spread is linear,
// so about 99 in 100 of these lie above 1e28.
const std::vector<ext> kHugeAngles = Arguments(1e20L, 1e30L, 4096, 2);
// Wide, yet e^100 is about 2.7e43, far inside the long double range, so the exponentials neither
// overflow nor underflow.
const std::vector<ext> kReals = Arguments(-100, 100, 4096, 3);
// Kept above zero so that the logarithms are finite and powers with a fractional exponent are
// real.
const std::vector<ext> kPositive = Arguments(1e-3L, 1e6L, 4096, 4);
// Stays within the domain of the arc sine.
const std::vector<ext> kUnit = Arguments(-1, 1, 4096, 5);

// The function and its arguments are template parameters, so each pairing is a benchmark of its
// own. Summing the results and passing the sum to DoNotOptimize keeps the calls from being
// dropped; the additions cost the same on both sides.
template <ext (*F)(ext), const std::vector<ext>& args>
void Unary(benchmark::State& state) {
  for (auto _ : state) {
    ext sum = 0;
    for (ext x : args) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

// Pairs the two lists by index, which relies on kUnit being at least as long as kPositive. For the
// power they are base and exponent, so results stay within about 1e-6 to 1e6; for the arc tangent
// they are y and x, so the angles lie between 0 and pi.
template <ext (*F)(ext, ext)>
void Binary(benchmark::State& state) {
  for (auto _ : state) {
    ext sum = 0;
    for (size_t i = 0; i < kPositive.size(); i++) sum += F(kPositive[i], kUnit[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPositive.size()));
}

// In these wrappers the long double argument selects the long double overload of each library
// function, so both sides work at the same precision.
ext LibSin(ext x) { return std::sin(x); }
ext LibCos(ext x) { return std::cos(x); }
ext LibTan(ext x) { return std::tan(x); }
ext LibArcTan(ext x) { return std::atan(x); }
ext LibArcSin(ext x) { return std::asin(x); }
ext LibExp(ext x) { return std::exp(x); }
ext LibLn(ext x) { return std::log(x); }
ext LibLog10(ext x) { return std::log10(x); }
ext LibTanh(ext x) { return std::tanh(x); }
ext LibPower(ext x, ext y) { return std::pow(x, y); }
ext LibArcTan2(ext y, ext x) { return std::atan2(y, x); }

}  // namespace

// Each engine function is followed by its library counterpart on the same arguments; a new pair
// has to share its list for the times to compare.
BENCHMARK(Unary<M_SinX, kAngles>)->Name("BM_SinX");
BENCHMARK(Unary<LibSin, kAngles>)->Name("BM_LibSin");
BENCHMARK(Unary<M_SinX, kHugeAngles>)->Name("BM_SinXHuge");
BENCHMARK(Unary<LibSin, kHugeAngles>)->Name("BM_LibSinHuge");
BENCHMARK(Unary<M_CosX, kAngles>)->Name("BM_CosX");
BENCHMARK(Unary<LibCos, kAngles>)->Name("BM_LibCos");
BENCHMARK(Unary<M_TanX, kAngles>)->Name("BM_TanX");
BENCHMARK(Unary<LibTan, kAngles>)->Name("BM_LibTan");
BENCHMARK(Unary<M_ArcTanX, kReals>)->Name("BM_ArcTanX");
BENCHMARK(Unary<LibArcTan, kReals>)->Name("BM_LibArcTan");
BENCHMARK(Unary<M_ArcSinX, kUnit>)->Name("BM_ArcSinX");
BENCHMARK(Unary<LibArcSin, kUnit>)->Name("BM_LibArcSin");
BENCHMARK(Unary<M_ExpX, kReals>)->Name("BM_ExpX");
BENCHMARK(Unary<LibExp, kReals>)->Name("BM_LibExp");
BENCHMARK(Unary<M_LnX, kPositive>)->Name("BM_LnX");
BENCHMARK(Unary<LibLn, kPositive>)->Name("BM_LibLn");
BENCHMARK(Unary<M_Log10X, kPositive>)->Name("BM_Log10X");
BENCHMARK(Unary<LibLog10, kPositive>)->Name("BM_LibLog10");
// Between -1 and 1 the result stays within about 0.76 of zero, so the flat ends of the curve are
// not measured.
BENCHMARK(Unary<M_TanhX, kUnit>)->Name("BM_TanhX");
BENCHMARK(Unary<LibTanh, kUnit>)->Name("BM_LibTanh");
BENCHMARK(Binary<M_PowerX>)->Name("BM_PowerX");
BENCHMARK(Binary<LibPower>)->Name("BM_LibPower");
BENCHMARK(Binary<M_ArcTan2X>)->Name("BM_ArcTan2X");
BENCHMARK(Binary<LibArcTan2>)->Name("BM_LibArcTan2");
