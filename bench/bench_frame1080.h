// The 1920 x 1080 32-bit frame the frame benchmarks draw, and their baseline:
// one memset of the same frame, touching every pixel once.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

constexpr int32_t FRAME1080_WIDTH = 1920, FRAME1080_HEIGHT = 1080;

inline void BM_MemsetFrame1080(benchmark::State& state) {
  std::vector<uint32_t> frame(static_cast<size_t>(FRAME1080_WIDTH) * FRAME1080_HEIGHT);
  // Seen by the clobber: an optimiser may not drop the stores.
  benchmark::DoNotOptimize(frame.data());
  for (auto _ : state) {
    std::memset(frame.data(), 63, frame.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size() * 4));
}
