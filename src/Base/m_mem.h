// Long-lived raw memory with a running total of the bytes callers declare, and
// the fills and copies. Sizes and counts of 0 or below do nothing.
#pragma once

#include <cstdint>

// When set, the fills take the non-temporal (cache-bypassing) path.
extern bool MMXEnabled;
// Read by the renderer only.
extern bool AMD3DNowEnabled;

// The total of the sizes passed to MemAlloc, MemRealloc and MemRelease, as the
// callers declared them (kept in 64 bits, reported saturated to 32).
int32_t AllocatedBytes();
// What the C heap itself counts as in use.
int64_t HeapAllocatedSize();

// Null for size 0. Running out of memory is fatal.
void* MemAlloc(int64_t size);
void* MemAllocZero(int64_t size);
// Grows `size` by `alignment` (a power of two), allocates `raw` with it and
// returns the first multiple of `alignment` strictly above `raw`.
void* MemAllocAligned(int64_t& size, int64_t alignment, void*& raw);
// New size 0 frees; equal sizes do nothing; contents kept up to the smaller size.
void MemRealloc(void*& p, int64_t oldsize, int64_t newsize);
// Nothing for null; otherwise frees, nulls `p` and subtracts `size`.
void MemRelease(void*& p, int64_t size);

template <class T>
void MemRealloc(T*& p, int64_t oldsize, int64_t newsize) {
  void* v = p;
  MemRealloc(v, oldsize, newsize);
  p = static_cast<T*>(v);
}

template <class T>
void MemRelease(T*& p, int64_t size) {
  void* v = p;
  MemRelease(v, size);
  p = nullptr;
}

// Empties the variable first, then destroys what it held.
template <class T>
void FreeAndClear(T*& obj) {
  T* held = obj;
  obj = nullptr;
  delete held;
}

// Overlapping areas are handled.
void MemCopy(void* dest, const void* src, int64_t count);
void* MemCopyRet(void* dest, const void* src, int64_t count);

void MemFill(void* dest, uint8_t value, int64_t count);
void MemFill16(void* dest, uint16_t value, int64_t count);  // count in words
void MemFill32(void* dest, uint32_t value, int64_t count);  // count in words
void MemFill32Plain(void* dest, uint32_t value, int64_t count);
void MemZero(void* dest, int64_t count);
