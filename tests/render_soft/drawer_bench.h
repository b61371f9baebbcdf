// The drawer test bench: a guarded 32-bit canvas with the view window inside
// it, the globals every 32-bit drawer reads pointed at it, a second canvas for
// what a plain reference writes, and the plain references themselves. A drawer
// is checked by drawing into the one, writing the reference into the other and
// comparing every pixel, guard rows and columns included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch32.h"
#include "resources/v_video.h"

class TDrawerBench {
 public:
  // A view of width x height pixels (the screen's rows), centre row centery,
  // with guard pixels on every side.
  TDrawerBench(int32_t width, int32_t height, int32_t centerrow, int32_t guard = 4)
      : width_(width), height_(height), guard_(guard), stride_(width + 2 * guard),
        pixels_(static_cast<size_t>(stride_) * static_cast<size_t>(height + 2 * guard)),
        saved_{viewrowstart32, viewcolumnoffset, centery, ScreenHeight, Screen32Pitch} {
    Fill();
    viewrowstart32.clear();
    for (int32_t y = 0; y < height; y++) viewrowstart32.push_back(&pixels_[Index(0, y)] - guard);
    viewcolumnoffset.resize(static_cast<size_t>(width));
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), guard);
    centery = centerrow;
    ScreenHeight = height;
    Screen32Pitch = stride_ * 4;
  }
  ~TDrawerBench() {
    viewrowstart32 = saved_.rows;
    viewcolumnoffset = saved_.columns;
    centery = saved_.centery;
    ScreenHeight = saved_.height;
    Screen32Pitch = saved_.pitch;
  }
  TDrawerBench(const TDrawerBench&) = delete;
  TDrawerBench& operator=(const TDrawerBench&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Guard() const { return guard_; }
  // Both canvases back to the pattern: a hash of the place with a top byte
  // that no drawer writes.
  void Fill() {
    for (size_t i = 0; i < pixels_.size(); i++) pixels_[i] = Pattern(i);
    expected_ = pixels_;
  }
  static uint32_t Pattern(size_t i) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u;
    h ^= h >> 15;
    return (h * 0x85EBCA77u) | 0x5A000000u;
  }
  // View coordinates; the guards lie at -guard.. and width.., height..
  uint32_t At(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
  uint32_t& Expected(int32_t x, int32_t y) { return expected_[Index(x, y)]; }
  bool Changed(int32_t x, int32_t y) const { return At(x, y) != Pattern(Index(x, y)); }
  // The first pixel, row by row over the whole canvas, where the drawn and the
  // expected canvas differ, in view coordinates.
  std::optional<std::pair<int32_t, int32_t>> FirstDifference() const {
    const auto [a, b] = std::mismatch(pixels_.begin(), pixels_.end(), expected_.begin());
    if (a == pixels_.end()) return std::nullopt;
    const int32_t i = static_cast<int32_t>(a - pixels_.begin());
    return std::make_pair(i % stride_ - guard_, i / stride_ - guard_);
  }

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y + guard_) * static_cast<size_t>(stride_) + static_cast<size_t>(x + guard_);
  }
  struct Saved {
    std::vector<uint32_t*> rows;
    std::vector<int32_t> columns;
    int32_t centery;
    int32_t height;
    int32_t pitch;
  };
  int32_t width_, height_, guard_, stride_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> expected_;
  Saved saved_;
};

// A texel lit by a 16.16 factor (0..255 per channel times min(factor >> 8,
// 255) / 256), or the inverse grey 255 - (b + g + r) / 6 for a negative one;
// the top byte 0.
inline uint32_t RefLitTexel32(uint32_t texel, int32_t light) {
  const uint32_t b = texel & 0xFF, g = (texel >> 8) & 0xFF, r = (texel >> 16) & 0xFF;
  if (light < 0) return (255 - (b + g + r) / 6) * 0x010101u;
  const uint32_t level = std::min(static_cast<uint32_t>(light) >> 8, 255u);
  return (b * level / 256) | (g * level / 256) << 8 | (r * level / 256) << 16;
}

// Column c drawn at view column x: rows max(yl, 0)..min(yh, height - 1),
// each pixel the texel at its own row's position ((y - centery) x iscale +
// texturemid, times 2^texshift, in 32 bits), its row wrapped by the unsigned
// remainder by wrapsize, lit by light (its own or the batch's sign).
inline void RefWallColumn32(TDrawerBench& bench, const wallcolumn32_t& c, int32_t x, uint32_t wrapsize, int32_t light) {
  const uint32_t scale = c.texshift > 0 ? 1u << c.texshift : 1u;
  for (int32_t y = std::max(c.yl, 0); y <= std::min(c.yh, bench.Height() - 1); y++) {
    const int64_t unscaled = int64_t{y - centery} * c.iscale + c.texturemid;
    const uint32_t position = static_cast<uint32_t>(static_cast<uint64_t>(unscaled) * scale);
    bench.Expected(x, y) = RefLitTexel32(c.source[(position >> 16) % wrapsize], light);
  }
}
