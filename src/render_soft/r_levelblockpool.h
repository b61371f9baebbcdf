// A per-frame pool whose records keep their place from frame to frame, each
// owning one level zone block sized for a screen extent (rows or columns).
// The blocks go with the level, so the pool makes them again past its
// high-water mark, and anew when the screen has grown past a block.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// `Block` gives `static void Make(Record&, int32_t extent)`,
// `static int32_t Extent(const Record&)` and `static void Release(Record&)`.
template <typename Record, typename Block>
class TLevelBlockPool {
 public:
  explicit TLevelBlockPool(int32_t& highwater) : highwater_(highwater) {}

  // Record `index` (at most one past the last taken) with a block for `extent`.
  Record& Take(int32_t index, int32_t extent) {
    if (static_cast<size_t>(index) >= records_.size()) records_.push_back(std::make_unique<Record>());
    Record& r = *records_[static_cast<size_t>(index)];
    if (index > highwater_) {
      Block::Make(r, extent);
      highwater_ = index;
    } else if (Block::Extent(r) < extent) {
      Block::Release(r);
      Block::Make(r, extent);
    }
    return r;
  }

  Record& operator[](int32_t index) { return *records_[static_cast<size_t>(index)]; }

  // Frees every block made since the mark was last reset.
  void Free() {
    for (int32_t i = 0; i <= highwater_ && i < static_cast<int32_t>(records_.size()); i++)
      Block::Release(*records_[static_cast<size_t>(i)]);
    highwater_ = -1;
  }

 private:
  std::vector<std::unique_ptr<Record>> records_;
  int32_t& highwater_;
};
