// Name lookups over a 20,000-lump directory: the per-name index against the
// bucket probe with its downward scan.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t kLumps = 20000;

void Quiet(const std::string&) {}

void BuildDirectory() {
  // Each benchmark calls this through Run, and the library may enter a benchmark several times.
  // The count set below lets later calls return at once, so the directory is built once for the
  // program.
  if (numlumps == kLumps) return;
  W_ShutDown();
  auto stream = std::make_shared<TDMemoryStream>();
  for (int32_t i = 0; i < kLumps; i++) {
    lumpinfo_t lump;
    // The lumps share one empty stream: the lookups read names and namespaces, not contents.
    lump.stream = stream;
    // Every tenth name comes twice, as patches override earlier files.
    lump.name = UpperName8("L" + std::to_string(i % 10 == 0 ? i / 10 : i));
    // Lump 5 is named "L5", and so is lump 50 (50 / 10), so a lookup must return 50, the later
    // one.
    lumpinfo.push_back(lump);
  }
  numlumps = kLumps;
  const TPrintHook previous = PrintHook;
  PrintHook = Quiet;
  W_InitLumpHash();
  PrintHook = previous;
}

// The bucket probe and the scan below the bucket's lump.
int32_t BucketScan(std::string_view text, int32_t mask) {
  const name8_t name = UpperName8(text);
  const lumphash_t& bucket = lumphash[W_LumpHashBucket(name)];
  // An empty bucket proves that no lump has this hash, so the miss costs no scan.
  if (bucket.lump == -1) return -1;
  if (bucket.name == name && (mask == 0 || (lumpinfo[bucket.lump].nspace & mask) != 0))
    return bucket.lump;
  // Starting below the bucket's lump is right only while the bucket holds the highest-numbered
  // lump of its hash. A name that is absent but shares an occupied bucket costs a scan down to
  // lump 0.
  for (int32_t i = bucket.lump - 1; i >= 0; i--)
    if (lumpinfo[i].name == name && (mask == 0 || (lumpinfo[i].nspace & mask) != 0)) return i;
  return -1;
}

std::vector<std::string> Names(bool hits) {
  std::vector<std::string> names;
  // 7919 shares no factor with 20,000, so the 256 numbers are distinct and scattered: i = 3 gives
  // 23,757 % 20,000 = 3757.
  for (int32_t i = 0; i < 256; i++)
    names.push_back((hits ? "L" : "M") + std::to_string((i * 7919) % kLumps));
  return names;
}

// The lookup is a template argument, so its target is fixed at compile time and neither side is
// charged for a call through a run-time pointer.
template <int32_t (*Lookup)(std::string_view, int32_t)>
void Run(benchmark::State& state, bool hits) {
  BuildDirectory();
  const std::vector<std::string> names = Names(hits);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lookup(names[i], 0));
    i = (i + 1) % names.size();
  }
}

int32_t Indexed(std::string_view name, int32_t mask) { return W_CheckNumForName(name, mask); }

void BM_IndexedHit(benchmark::State& state) { Run<Indexed>(state, true); }
void BM_IndexedMiss(benchmark::State& state) { Run<Indexed>(state, false); }
void BM_BucketScanHit(benchmark::State& state) { Run<BucketScan>(state, true); }
void BM_BucketScanMiss(benchmark::State& state) { Run<BucketScan>(state, false); }

}  // namespace

BENCHMARK(BM_IndexedHit);
BENCHMARK(BM_IndexedMiss);
BENCHMARK(BM_BucketScanHit);
BENCHMARK(BM_BucketScanMiss);
