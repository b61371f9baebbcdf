// Column-post pictures taken apart again, for the tests of the picture writers.
#pragma once

#include <cstdint>
#include <vector>

// Decodes a column-post picture into columns of pixel values, reading its little-endian header,
// column offsets and posts, and counting the posts on the way.
inline int16_t Int16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
inline int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// A column-post picture decoded by the tall-picture rule: -1 where nothing is drawn.
struct TDecoded {
  int width = 0, height = 0, left = 0, top = 0;
  std::vector<std::vector<int>> columns;
  int postcount = 0;
};

inline TDecoded Decode(const std::vector<uint8_t>& patch) {
  TDecoded d;
  d.width = Int16At(patch, 0);
  d.height = Int16At(patch, 2);
  d.left = Int16At(patch, 4);
  d.top = Int16At(patch, 6);
  for (int x = 0; x < d.width; x++) {
    std::vector<int> column(static_cast<size_t>(d.height), -1);
    size_t p = static_cast<size_t>(Int32At(patch, 8 + 4 * x));
    bool relative = false;
    int laststart = -1, lastdelta = -1;
    while (patch.at(p) != 255) {
      const int delta = patch.at(p), length = patch.at(p + 1);
      int start = delta;
      // A delta not above the one before switches the rest of the column to offsets from the last
      // start: deltas 0, 200, 100 start at rows 0, 200 and 300.
      if (lastdelta >= 0 && (relative || !(lastdelta < delta))) {
        relative = true;
        start = laststart + delta;
      }
      for (int i = 0; i < length; i++) column.at(static_cast<size_t>(start + i)) = patch.at(p + 3 + i);
      laststart = start;
      lastdelta = delta;
      // A post is delta, length, one skipped byte, the pixels and one more skipped byte, hence 4
      // beyond the length.
      p += 4 + static_cast<size_t>(length);
      d.postcount++;
    }
    d.columns.push_back(column);
  }
  return d;
}

