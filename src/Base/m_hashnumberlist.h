// A number list with a 2048-slot hash of recent positions, for fast
// membership tests of lists filled once, sorted once and then queried.
#pragma once

#include <array>
#include <cstdint>

#include "Base/m_lists.h"

class TDHashNumberList : public TDNumberList {
 public:
  TDHashNumberList();
  // An append that falls below the last value ends the sorted mark.
  int32_t Add(int32_t v) override;
  void Put(int32_t i, int32_t v);
  // The slot first (only a hint, checked), then binary search while sorted,
  // else the linear search; a find is remembered in the slot.
  int32_t IndexOf(int32_t v);
  // Nothing to do while sorted.
  void Sort();
  void RebuildHash();
  // Clear and FastClear keep the mark as it was.
  bool Sorted() const { return sorted_; }

 private:
  static constexpr int32_t kSlots = 2048;
  static int32_t Slot(int32_t v) { return v & (kSlots - 1); }

  std::array<int32_t, kSlots> hash_{};
  bool sorted_ = true;
};
