// An 8-bit and a 32-bit frame of width x height that the view's row starts
// and column offsets point into while the object lives (one pixel a column,
// no window offset); the view tables before it come back after.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render_soft/r_viewbuffer.h"

class TSpanFrames {
 public:
  TSpanFrames(int32_t width, int32_t height)
      : width(width),
        frame8(static_cast<size_t>(width) * height),
        frame32(static_cast<size_t>(width) * height),
        savedrows8(viewrowstart8),
        savedrows32(viewrowstart32),
        savedcolumns(viewcolumnoffset) {
    viewrowstart8.clear();
    viewrowstart32.clear();
    for (int32_t y = 0; y < height; y++) {
      viewrowstart8.push_back(frame8.data() + static_cast<size_t>(y) * width);
      viewrowstart32.push_back(frame32.data() + static_cast<size_t>(y) * width);
    }
    viewcolumnoffset.clear();
    for (int32_t x = 0; x < width; x++) viewcolumnoffset.push_back(x);
  }
  ~TSpanFrames() {
    viewrowstart8 = savedrows8;
    viewrowstart32 = savedrows32;
    viewcolumnoffset = savedcolumns;
  }
  TSpanFrames(const TSpanFrames&) = delete;
  TSpanFrames& operator=(const TSpanFrames&) = delete;

  void Fill(uint8_t pixel8, uint32_t pixel32) {
    std::fill(frame8.begin(), frame8.end(), pixel8);
    std::fill(frame32.begin(), frame32.end(), pixel32);
  }
  uint8_t At8(int32_t x, int32_t y) const { return frame8[static_cast<size_t>(y * width + x)]; }
  uint32_t At32(int32_t x, int32_t y) const { return frame32[static_cast<size_t>(y * width + x)]; }

  const int32_t width;
  std::vector<uint8_t> frame8;
  std::vector<uint32_t> frame32;

 private:
  std::vector<uint8_t*> savedrows8;
  std::vector<uint32_t*> savedrows32;
  std::vector<int32_t> savedcolumns;
};
