/*
 * Implements growable arrays whose storage is resized through MemRealloc and handed back through
 * MemRelease, each told the old byte size so that the running total stays right. Value lists grow
 * ahead of need and track a capacity, while the text list uses its count as its capacity. The
 * limited list stops growing at its limit and shifts its entries instead.
 */
#include "Base/m_lists.h"

#include <cstring>

#include "Base/m_intmath.h"
#include "Base/m_mem.h"

// With `first` 8 an emptied list grows 8, 32, 64, 96, 128, 192; with 4 it starts 4, 8, 32.
int32_t ListGrowCapacity(int32_t capacity, int32_t first) {
  if (capacity < first) return first;
  if (capacity < 8) return 8;
  if (capacity < 32) return 32;
  if (capacity < 128) return capacity + 32;
  return capacity + 64;
}

template <class T, int32_t First>
int32_t TDValueList<T, First>::Add(T v) {
  if (count_ == capacity_) {
    const int32_t grown = ListGrowCapacity(capacity_, First);
    MemRealloc(data_, int64_t{capacity_} * sizeof(T), int64_t{grown} * sizeof(T));
    capacity_ = grown;
  }
  data_[count_] = v;
  return count_++;
}

template <class T, int32_t First>
void TDValueList<T, First>::AddRange(const TDValueList& list) {
  // A list added to itself adds what it held before.
  const int32_t n = list.count_;
  // The data pointer is read afresh on each pass, because adding a list to itself may move the
  // storage.
  for (int32_t i = 0; i < n; ++i) Add(list.data_[i]);
}

template <class T, int32_t First>
int32_t TDValueList<T, First>::IndexOf(T v) const {
  for (int32_t i = 0; i < count_; ++i)
    if (data_[i] == v) return i;
  return -1;
}

template <class T, int32_t First>
bool TDValueList<T, First>::Delete(int32_t i) {
  if (i < 0 || i >= count_) return false;
  // The areas overlap, which needs memmove; for the last entry the length is zero.
  std::memmove(data_ + i, data_ + i + 1, sizeof(T) * static_cast<size_t>(count_ - i - 1));
  --count_;
  return true;
}

template <class T, int32_t First>
void TDValueList<T, First>::Clear() {
  MemRelease(data_, int64_t{capacity_} * sizeof(T));
  count_ = 0;
  capacity_ = 0;
}

// These match the extern declarations in the header; a list of another type needs its own line
// here.
template class TDValueList<uint8_t>;
template class TDValueList<int32_t>;
template class TDValueList<T2DNumberItem, 4>;
template class TDValueList<void*>;

void TDNumberList::Sort() { IntQuickSort(data_, count_); }

TDLimitNumberList::TDLimitNumberList(int32_t limit) {
  if (limit > 0) limit_ = limit;
}

int32_t TDLimitNumberList::Add(int32_t v) {
  if (count_ < limit_) return TDNumberList::Add(v);
  // The limit is at least 1, so a full list has an entry to drop.
  std::memmove(data_, data_ + 1, sizeof(int32_t) * static_cast<size_t>(count_ - 1));
  data_[count_ - 1] = v;
  return count_ - 1;
}

std::string TDTextList::Get(int32_t i) const {
  if (i < 0 || i >= count_) return {};
  return std::string(data_ + int64_t{i} * kSlot);
}

void TDTextList::Put(int32_t i, std::string_view text) {
  char* slot = data_ + int64_t{i} * kSlot;
  const size_t n = text.size() < kMaxText ? text.size() : kMaxText;
  // Clearing the whole slot leaves a zero after even a 255-character text, and Get relies on it to
  // find the end.
  std::memset(slot, 0, kSlot);
  if (n > 0) std::memcpy(slot, text.data(), n);
}

int32_t TDTextList::Add(std::string_view text) {
  MemRealloc(data_, int64_t{count_} * kSlot, int64_t{count_ + 1} * kSlot);
  ++count_;
  Put(count_ - 1, text);
  return count_ - 1;
}

void TDTextList::AddRange(const TDTextList& list) {
  const int32_t n = list.count_;
  // Get returns a copy, so the text survives the reallocation when a list is added to itself.
  for (int32_t i = 0; i < n; ++i) Add(list.Get(i));
}

int32_t TDTextList::IndexOf(std::string_view text) const {
  for (int32_t i = 0; i < count_; ++i)
    if (Get(i) == text) return i;
  return -1;
}

void TDTextList::Clear() {
  MemRelease(data_, int64_t{count_} * kSlot);
  count_ = 0;
}
