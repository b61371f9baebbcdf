// The streaming (non-temporal) fills against the plain ones, on buffer sizes
// from cache-resident to frame and zone sized.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Base/m_mem.h"

namespace {

// Byte counts from 4 KiB to 64 MiB; the 32-bit fills divide them by four.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {4 << 10, 64 << 10, 1 << 20, 8 << 20, 64 << 20}) b->Arg(n);
}

template <bool Streaming>
void BM_MemFill(benchmark::State& state) {
  // The vector's zeroing touches the pages before the timing starts, so first-touch page faults
  // are not measured.
  std::vector<uint8_t> buf(state.range(0));
  // A global switch picks the streaming path. It is set on each entry and cleared after the loop,
  // so that no later benchmark inherits it.
  MMXEnabled = Streaming;
  for (auto _ : state) {
    MemFill(buf.data(), 0x5A, static_cast<int64_t>(buf.size()));
    benchmark::ClobberMemory();
  }
  MMXEnabled = false;
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Memset(benchmark::State& state) {
  std::vector<uint8_t> buf(state.range(0));
  for (auto _ : state) {
    std::memset(buf.data(), 0x5A, buf.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <bool Streaming>
void BM_MemFill32(benchmark::State& state) {
  // MemFill32 counts values, not bytes: 4096 bytes are 1024 values. The rate is still reported in
  // bytes, so it compares directly with the byte fills.
  std::vector<uint32_t> buf(state.range(0) / 4);
  MMXEnabled = Streaming;
  for (auto _ : state) {
    // The bytes of this value differ, so the fill can't be reduced to a memset of one byte.
    MemFill32(buf.data(), 0x00FF8040u, static_cast<int64_t>(buf.size()));
    benchmark::ClobberMemory();
  }
  MMXEnabled = false;
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_MemFill<true>)->Name("MemFill/streaming")->Apply(Sizes);
BENCHMARK(BM_MemFill<false>)->Name("MemFill/plain")->Apply(Sizes);
BENCHMARK(BM_Memset)->Name("memset")->Apply(Sizes);
BENCHMARK(BM_MemFill32<true>)->Name("MemFill32/streaming")->Apply(Sizes);
BENCHMARK(BM_MemFill32<false>)->Name("MemFill32/plain")->Apply(Sizes);
