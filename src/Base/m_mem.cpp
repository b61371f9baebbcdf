#include "m_mem.h"

#include <emmintrin.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "i_error.h"

bool MMXEnabled = false;
bool AMD3DNowEnabled = false;

namespace {

// Atomic only so that a stray allocation on a worker thread cannot tear it.
std::atomic<int64_t> allocated{0};

// Non-temporal stores from an 8-byte aligned `d`: one 8-byte store up to
// 16-byte alignment, 64-byte blocks of 16-byte stores, then 8-byte stores.
// Returns where it stopped and leaves fewer than 8 bytes in `n`.
uint8_t* StreamFill(uint8_t* d, uint64_t pattern, int64_t& n) {
  const auto v = static_cast<long long>(pattern);
  if (n >= 8 && (reinterpret_cast<uintptr_t>(d) & 15) != 0) {
    _mm_stream_si64(reinterpret_cast<long long*>(d), v);
    d += 8;
    n -= 8;
  }
  const __m128i wide = _mm_set1_epi64x(v);
  for (; n >= 64; n -= 64, d += 64) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(d), wide);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), wide);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), wide);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), wide);
  }
  for (; n >= 8; n -= 8, d += 8) _mm_stream_si64(reinterpret_cast<long long*>(d), v);
  // Makes the streamed stores visible before anything that follows.
  _mm_sfence();
  return d;
}

bool Aligned8(const uint8_t* d) { return (reinterpret_cast<uintptr_t>(d) & 7) == 0; }

// Words of any size stored one at a time; the destination may be unaligned.
template <class W>
uint8_t* FillWords(uint8_t* d, W value, int64_t count) {
  for (int64_t i = 0; i < count; ++i, d += sizeof(W)) std::memcpy(d, &value, sizeof(W));
  return d;
}

// The plain path: 64-byte copies of a pattern block (ordinary stores the
// compiler turns into vector moves), then single words.
template <class W>
void PlainFill(void* dest, W value, int64_t count) {
  auto* d = static_cast<uint8_t*>(dest);
  constexpr int64_t kPerBlock = 64 / sizeof(W);
  if (count >= kPerBlock) {
    uint8_t block[64];
    FillWords(block, value, kPerBlock);
    for (; count >= kPerBlock; count -= kPerBlock, d += 64) std::memcpy(d, block, 64);
  }
  FillWords(d, value, count);
}

// Single units up to 8-byte alignment, the streamed middle, single units after.
template <class W>
void FastFill(void* dest, W value, int64_t count) {
  auto* d = static_cast<uint8_t*>(dest);
  while (count > 0 && !Aligned8(d)) {
    d = FillWords(d, value, 1);
    --count;
  }
  uint64_t pattern = 0;
  for (size_t i = 0; i < 8 / sizeof(W); ++i) pattern = pattern << (8 * sizeof(W)) | value;
  int64_t bytes = count * static_cast<int64_t>(sizeof(W));
  d = StreamFill(d, pattern, bytes);
  FillWords(d, value, bytes / static_cast<int64_t>(sizeof(W)));
}

}  // namespace

int32_t AllocatedBytes() {
  const int64_t total = allocated.load(std::memory_order_relaxed);
  if (total > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (total < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(total);
}

int64_t HeapAllocatedSize() { return static_cast<int64_t>(mallinfo2().uordblks); }

void* MemAlloc(int64_t size) {
  if (size <= 0) return nullptr;
  void* p = std::malloc(static_cast<size_t>(size));
  if (!p) I_Error("MemAlloc(): Out of memory allocating %d bytes", size);
  allocated.fetch_add(size, std::memory_order_relaxed);
  return p;
}

void* MemAllocZero(int64_t size) {
  void* p = MemAlloc(size);
  MemZero(p, size);
  return p;
}

void* MemAllocAligned(int64_t& size, int64_t alignment, void*& raw) {
  if (alignment <= 0 || (alignment & (alignment - 1)) != 0)
    I_Error("MemAllocAligned(): Invalid alignment %d", alignment);
  size += alignment;
  raw = MemAlloc(size);
  if (!raw) return nullptr;
  const auto a = static_cast<uintptr_t>(alignment);
  return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(raw) / a + 1) * a);
}

void MemRealloc(void*& p, int64_t oldsize, int64_t newsize) {
  if (newsize <= 0) {
    MemRelease(p, oldsize);
    return;
  }
  if (newsize == oldsize) return;
  void* q = std::realloc(p, static_cast<size_t>(newsize));
  if (!q) I_Error("MemRealloc(): Out of memory allocating %d bytes", newsize);
  p = q;
  allocated.fetch_add(newsize - oldsize, std::memory_order_relaxed);
}

void MemRelease(void*& p, int64_t size) {
  if (!p) return;
  std::free(p);
  p = nullptr;
  allocated.fetch_sub(size, std::memory_order_relaxed);
}

void MemCopy(void* dest, const void* src, int64_t count) {
  if (count > 0) std::memmove(dest, src, static_cast<size_t>(count));
}

void* MemCopyRet(void* dest, const void* src, int64_t count) {
  MemCopy(dest, src, count);
  return dest;
}

void MemFill(void* dest, uint8_t value, int64_t count) {
  if (count <= 0) return;
  if (MMXEnabled) FastFill(dest, value, count);
  else std::memset(dest, value, static_cast<size_t>(count));
}

void MemFill16(void* dest, uint16_t value, int64_t count) {
  if (count <= 0) return;
  if (MMXEnabled) FastFill(dest, value, count);
  else PlainFill(dest, value, count);
}

void MemFill32(void* dest, uint32_t value, int64_t count) {
  if (count <= 0) return;
  if (MMXEnabled && Aligned8(static_cast<uint8_t*>(dest))) FastFill(dest, value, count);
  else MemFill32Plain(dest, value, count);
}

void MemFill32Plain(void* dest, uint32_t value, int64_t count) {
  if (count > 0) PlainFill(dest, value, count);
}

void MemZero(void* dest, int64_t count) { MemFill(dest, 0, count); }
