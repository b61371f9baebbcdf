// Large fills and copies split over the memory workers.
#include <algorithm>
#include <atomic>

#include "Base/m_mem.h"
#include "Base/mt_pool.h"
#include "Base/mt_pool_workers.h"

namespace {

enum class TMemoryOp { zero, fill, fill32, copy };

// A fill leaves src null; value matters only to the two fills.
struct TMemoryShare {
  TMemoryOp op;
  int unitbytes;  // 1, or 4 for the 32-bit fill
  uint8_t* dest;
  const uint8_t* src;
  uint32_t value;
  int64_t count;  // in units
};

int RunShare(void* parameter) {
  const TMemoryShare& s = *static_cast<const TMemoryShare*>(parameter);
  switch (s.op) {
    case TMemoryOp::zero: MemZero(s.dest, s.count); break;
    case TMemoryOp::fill: MemFill(s.dest, static_cast<uint8_t>(s.value), s.count); break;
    case TMemoryOp::fill32: MemFill32(s.dest, s.value, s.count); break;
    case TMemoryOp::copy: MemCopy(s.dest, s.src, s.count); break;
  }
  return 0;
}

// Taken by the one split in flight: a split started from inside a job while
// another runs does its work alone instead of sharing the workers.
std::atomic<bool> memorybusy{false};

// The caller works too, so one worker fewer than split.parts is started. With 10000 bytes, four
// workers and parts 0, three workers get 2496 bytes each and the caller takes the remaining 2512,
// from offset 7488.
void Split(TMemoryShare whole, int32_t parts) {
  if (whole.count <= 0) return;
  TMTMemorySplit split = MT_SplitMemory(whole.count, parts);
  // The size test comes first, so a run too small to split never takes the flag.
  if (split.parts < 2 || memorybusy.exchange(true, std::memory_order_acquire)) {
    RunShare(&whole);
    return;
  }
  // Declared before started, so if the caller's share throws, the workers are waited for before
  // the flag is released; shares outlives them for the same reason.
  struct TRelease {
    ~TRelease() { memorybusy.store(false, std::memory_order_release); }
  } release;
  TMemoryShare shares[MT_MAXMEMORYWORKERS];
  TMTStartedWorkers started;
  auto& workers = MT_Workers().memory;
  // A slice counts units: 2496 longwords move the pointers by 9984 bytes.
  const int64_t bytes = split.slice * whole.unitbytes;
  for (int32_t i = 0; i < split.parts - 1; ++i) {
    shares[i] = whole;
    shares[i].dest = whole.dest + i * bytes;
    if (whole.src) shares[i].src = whole.src + i * bytes;
    shares[i].count = split.slice;
    started.Start(*workers[i], RunShare, &shares[i]);
  }
  const int64_t done = int64_t(split.parts - 1) * split.slice;
  TMemoryShare rest = whole;
  rest.dest += done * whole.unitbytes;
  if (whole.src) rest.src += done * whole.unitbytes;
  rest.count -= done;
  RunShare(&rest);
  started.WaitAll();
}

}  // namespace

TMTMemorySplit MT_SplitMemory(int64_t size, int32_t parts) {
  const int32_t workers = MT_MemoryWorkerCount();
  if (workers < 2 || size < 1024) return {1, size};
  int64_t wanted = parts;
  // Below 2, parts means automatic: one share per 1024 units, at least two, then capped by the
  // worker count.
  if (wanted < 2) wanted = size >= 2048 ? size / 1024 : 2;
  wanted = std::min<int64_t>(wanted, workers);
  // Rounds down to a multiple of 8, so 2500 becomes 2496; the caller's share picks up the
  // difference.
  const int64_t slice = (size / wanted) & ~int64_t(7);
  if (slice == 0) return {1, size};
  return {static_cast<int32_t>(wanted), slice};
}

void MT_ZeroMemory(void* dest, int64_t size, int32_t parts) {
  Split({TMemoryOp::zero, 1, static_cast<uint8_t*>(dest), nullptr, 0, size}, parts);
}

void MT_FillMemory(void* dest, uint8_t value, int64_t size, int32_t parts) {
  Split({TMemoryOp::fill, 1, static_cast<uint8_t*>(dest), nullptr, value, size}, parts);
}

// The 1024 threshold counts longwords here, so splitting starts at 4096 bytes.
void MT_FillLongWords(void* dest, uint32_t value, int64_t count, int32_t parts) {
  Split({TMemoryOp::fill32, 4, static_cast<uint8_t*>(dest), nullptr, value, count}, parts);
}

// The ranges must not overlap, since the shares copy at the same time in no fixed order.
void MT_CopyMemory(void* dest, const void* src, int64_t size, int32_t parts) {
  Split({TMemoryOp::copy, 1, static_cast<uint8_t*>(dest), static_cast<const uint8_t*>(src), 0, size},
        parts);
}
