// A growable array of pointers whose removal fills the hole with the last item,
// so that order is not stable; used for the buckets of the key index.
#pragma once

#include <cstdint>

class TSmartPointerList {
 public:
  TSmartPointerList() = default;
  TSmartPointerList(const TSmartPointerList&) = delete;
  TSmartPointerList& operator=(const TSmartPointerList&) = delete;
  ~TSmartPointerList() { Clear(); }

  // Appends; a full array grows by 4 up to 16 slots, by 16 up to 128, by 128
  // up to 1024, then by 256.
  void Add(void* item);
  // Replaces the first equal item with the last one; false when absent.
  bool Remove(void* item);
  // Frees the array.
  void Clear();
  // When 0 < index < count, the item changes places with the one at index / 2.
  void MoveTowardFront(int32_t index);

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // Nil out of range.
  void* Item(int32_t index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }

 private:
  void** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
