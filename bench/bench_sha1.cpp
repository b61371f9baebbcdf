// SHA-1 over 1 MB, with the system's sha1sum on the same bytes for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "Base/m_sha1.h"

namespace {

// Fills the buffer from a linear congruential generator modulo 2^32 with a fixed seed, so each run
// hashes the same bytes. The top byte is taken because the low bits of such a generator repeat
// after short periods. The first step gives 7 * 1664525 + 1013904223 = 1025555898, whose top byte
// is 61.
std::vector<uint8_t> Data() {
  std::vector<uint8_t> data(1 << 20);
  uint32_t s = 7;
  for (uint8_t& b : data) {
    s = s * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(s >> 24);
  }
  return data;
}

const std::vector<uint8_t> kData = Data();

void BM_SHA1Buffer1MB(benchmark::State& state) {
  for (auto _ : state) {
    TSHA1Digest digest;
    SHA1Buffer(kData.data(), static_cast<int64_t>(kData.size()), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kData.size()));
}

// Runs sha1sum on a file of the same bytes, timing the whole process (start-up included).
void BM_SystemSha1sum1MB(benchmark::State& state) {
  char path[] = "/tmp/mox_bench_sha1_XXXXXX";
  const int fd = mkstemp(path);
  // A short write counts as a failure too, since sha1sum would then hash fewer bytes than the
  // reported rate assumes.
  if (fd < 0 || write(fd, kData.data(), kData.size()) != static_cast<ssize_t>(kData.size())) {
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  close(fd);
  const std::string command = std::string("sha1sum ") + path + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("sha1sum failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kData.size()));
  unlink(path);
}

}  // namespace

BENCHMARK(BM_SHA1Buffer1MB)->Unit(benchmark::kMillisecond);
// Real time is needed because the hashing runs in a child process, whose processor time is not
// charged to this thread.
BENCHMARK(BM_SystemSha1sum1MB)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
