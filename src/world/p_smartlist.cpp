/*
 * Keeps raw pointers in an array that Add enlarges and only Clear gives back; the items themselves
 * are not freed.
 */
#include "world/p_smartlist.h"

#include <utility>

#include "Base/m_mem.h"

namespace {

// From empty, the capacity runs 4, 8, 12, 16, 32 and so on to 128, then 256.
int32_t GrowthStep(int32_t capacity) {
  if (capacity <= 15) return 4;
  if (capacity < 128) return 16;
  if (capacity < 1024) return 128;
  return 256;
}

}  // namespace

void TSmartPointerList::Add(void* item) {
  if (count_ >= capacity_) {
    const int32_t grown = capacity_ + GrowthStep(capacity_);
    MemRealloc(items_, int64_t{capacity_} * sizeof(void*), int64_t{grown} * sizeof(void*));
    capacity_ = grown;
  }
  items_[count_++] = item;
}

bool TSmartPointerList::Remove(void* item) {
  for (int32_t i = 0; i < count_; i++) {
    if (items_[i] == item) {
      items_[i] = items_[--count_];
      return true;
    }
  }
  return false;
}

void TSmartPointerList::Clear() {
  MemRelease(items_, int64_t{capacity_} * sizeof(void*));
  count_ = 0;
  capacity_ = 0;
}

void TSmartPointerList::MoveTowardFront(int32_t index) {
  // Repeated calls move an item from 8 to 4, 2, 1 and 0.
  if (index > 0 && index < count_) std::swap(items_[index], items_[index / 2]);
}
