/*
 * Keeps a table of remembered positions beside the numbers. Values with the same low 11 bits, such
 * as 5 and 2053, share one slot and the latest write wins. A lookup therefore checks the slot
 * against the data and falls through to a search on a mismatch.
 */
#include "Base/m_hashnumberlist.h"

TDHashNumberList::TDHashNumberList() = default;

int32_t TDHashNumberList::Add(int32_t v) {
  const int32_t i = TDNumberList::Add(v);
  // The base stored the value; the mark and the slot follow as for Put.
  if (sorted_ && i >= 1 && v < data_[i - 1]) sorted_ = false;
  hash_[Slot(v)] = i;
  return i;
}

void TDHashNumberList::Put(int32_t i, int32_t v) {
  TDNumberList::Put(i, v);
  hash_[Slot(v)] = i;
}

int32_t TDHashNumberList::IndexOf(int32_t v) {
  int32_t& slot = hash_[Slot(v)];
  // Stored positions can outlive a shrunken list, hence the count test before the read.
  if (slot >= 0 && slot < count_ && data_[slot] == v) return slot;
  if (sorted_) {
    int32_t lo = 0, hi = count_ - 1;
    while (hi >= lo) {
      const int32_t mid = (lo + hi) / 2;
      if (v < data_[mid]) hi = mid - 1;
      else if (v > data_[mid]) lo = mid + 1;
      else return slot = mid;
    }
    return -1;
  }
  const int32_t i = TDNumberList::IndexOf(v);
  if (i >= 0) slot = i;
  return i;
}

void TDHashNumberList::Sort() {
  if (sorted_) return;
  TDNumberList::Sort();
  sorted_ = true;
  RebuildHash();
}

void TDHashNumberList::RebuildHash() {
  for (int32_t i = 0; i < count_; i++) hash_[Slot(data_[i])] = i;
}
