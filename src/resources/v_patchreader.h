// A column-post picture's header and posts read without a byte past its
// size (a picture without a size is taken as the caller vouches).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "resources/m_lebytes.h"
#include "resources/t_patch.h"
#include "resources/v_patch.h"

class TPatchReader {
 public:
  bool Open(TPatchRef picture) {
    b_ = picture.bytes;
    size_ = picture.size < 0 ? std::numeric_limits<int64_t>::max() / 4 : picture.size;
    if (!b_ || size_ < PATCH_HEADERSIZE) return false;
    width_ = static_cast<int16_t>(GetLE16(b_));
    height_ = static_cast<int16_t>(GetLE16(b_ + 2));
    left_ = static_cast<int16_t>(GetLE16(b_ + 4));
    top_ = static_cast<int16_t>(GetLE16(b_ + 6));
    return width_ > 0 && height_ > 0 && PATCH_HEADERSIZE + 4 * int64_t{width_} <= size_;
  }

  // f(start row, pixels, count) for every post of column c; a post cut short
  // by the end of the picture is drawn as far as it goes and ends the column.
  template <class F>
  void Posts(int32_t c, F f) const {
    int64_t p = static_cast<int32_t>(GetLE32(b_ + PATCH_HEADERSIZE + 4 * int64_t{c}));
    if (p < 0) return;
    TPostRows rows;
    while (p + 3 <= size_ && b_[p] != PATCH_POSTEND) {
      const int32_t row = rows.Next(b_[p]);
      const int64_t length = std::min<int64_t>(b_[p + 1], size_ - (p + 3));
      f(row, b_ + p + 3, static_cast<int32_t>(length));
      if (length < b_[p + 1]) return;
      p += PATCH_POSTEXTRA + length;
    }
  }

  int32_t width_ = 0, height_ = 0, left_ = 0, top_ = 0;

 private:
  const uint8_t* b_ = nullptr;
  int64_t size_ = 0;
};

