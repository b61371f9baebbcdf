// The drawer test bench: a guarded canvas of 32-bit or 8-bit pixels with the
// view window inside it, the globals every drawer of that depth reads pointed
// at it, a second canvas for what a plain reference writes, and the plain
// references themselves. A drawer is checked by drawing into the one, writing
// the reference into the other and comparing every pixel, guard rows and
// columns included.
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
#include "render_soft/r_wallbatch8.h"
#include "resources/v_video.h"

template <typename Pixel>
class TDrawerBenchOf {
  static_assert(sizeof(Pixel) == 4 || sizeof(Pixel) == 1);

 public:
  // A view of width x height pixels (the screen's rows), centre row centery,
  // with guard pixels on every side.
  TDrawerBenchOf(int32_t width, int32_t height, int32_t centerrow, int32_t guard = 4)
      : width_(width), height_(height), guard_(guard), stride_(width + 2 * guard),
        pixels_(static_cast<size_t>(stride_) * static_cast<size_t>(height + 2 * guard)),
        saved_{RowStarts(), viewcolumnoffset, centery, ScreenHeight, Pitch()} {
    Fill();
    RowStarts().clear();
    for (int32_t y = 0; y < height; y++) RowStarts().push_back(&pixels_[Index(0, y)] - guard);
    viewcolumnoffset.resize(static_cast<size_t>(width));
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), guard);
    centery = centerrow;
    ScreenHeight = height;
    Pitch() = stride_ * static_cast<int32_t>(sizeof(Pixel));
  }
  ~TDrawerBenchOf() {
    RowStarts() = saved_.rows;
    viewcolumnoffset = saved_.columns;
    centery = saved_.centery;
    ScreenHeight = saved_.height;
    Pitch() = saved_.pitch;
  }
  TDrawerBenchOf(const TDrawerBenchOf&) = delete;
  TDrawerBenchOf& operator=(const TDrawerBenchOf&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Guard() const { return guard_; }
  // Both canvases back to the pattern: a hash of the place that no drawer's
  // pixel can equal, 32-bit with a top byte no drawer writes, 8-bit below
  // 0x80 (the 8-bit tests' light tables give bytes from 0x80 on).
  void Fill() {
    for (size_t i = 0; i < pixels_.size(); i++) pixels_[i] = Pattern(i);
    expected_ = pixels_;
  }
  static Pixel Pattern(size_t i) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    if constexpr (sizeof(Pixel) == 4) return h | 0x5A000000u;
    else return static_cast<Pixel>((h >> 24) & 0x7F);
  }
  // View coordinates; the guards lie at -guard.. and width.., height..
  Pixel At(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
  Pixel& Expected(int32_t x, int32_t y) { return expected_[Index(x, y)]; }
  bool Changed(int32_t x, int32_t y) const { return At(x, y) != Pattern(Index(x, y)); }
  // The first pixel, row by row over the whole canvas, where the drawn and the
  // expected canvas differ, in view coordinates.
  std::optional<std::pair<int32_t, int32_t>> FirstDifference() const {
    const auto [a, b] = std::mismatch(pixels_.begin(), pixels_.end(), expected_.begin());
    if (a == pixels_.end()) return std::nullopt;
    const int32_t i = static_cast<int32_t>(a - pixels_.begin());
    return std::make_pair(i % stride_ - guard_, i / stride_ - guard_);
  }
  // The first pixel, row by row over the whole canvas, that is changed where
  // the first w columns of wall batch b do not cover it, or unchanged where
  // they do: column k covers rows max(yl, 0)..min(yh, height - 1) of view
  // column x0 + k, x0 column 0's x.
  template <typename Batch>
  std::optional<std::pair<int32_t, int32_t>> FirstStray(const Batch& b, int32_t w) const {
    for (int32_t y = -guard_; y < height_ + guard_; y++)
      for (int32_t x = -guard_; x < width_ + guard_; x++) {
        const int32_t k = x - b.columns[0].x;
        const bool covered = k >= 0 && k < w && y >= std::max(b.columns[k].yl, 0) && y <= std::min(b.columns[k].yh, height_ - 1);
        if (Changed(x, y) != covered) return std::make_pair(x, y);
      }
    return std::nullopt;
  }

 private:
  // The depth's row table and its row distance in bytes.
  static std::vector<Pixel*>& RowStarts() {
    if constexpr (sizeof(Pixel) == 4) return viewrowstart32;
    else return viewrowstart8;
  }
  static int32_t& Pitch() {
    if constexpr (sizeof(Pixel) == 4) return Screen32Pitch;
    else return ScreenWidth;
  }
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y + guard_) * static_cast<size_t>(stride_) + static_cast<size_t>(x + guard_);
  }
  struct Saved {
    std::vector<Pixel*> rows;
    std::vector<int32_t> columns;
    int32_t centery;
    int32_t height;
    int32_t pitch;
  };
  int32_t width_, height_, guard_, stride_;
  std::vector<Pixel> pixels_;
  std::vector<Pixel> expected_;
  Saved saved_;
};

using TDrawerBench = TDrawerBenchOf<uint32_t>;
using TDrawerBench8 = TDrawerBenchOf<uint8_t>;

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

// Column c of an 8-bit batch drawn alone at view column x: rows max(yl, 0)..
// min(yh, height - 1), each pixel colormap[source[row]] with row the upper 16
// bits of its own row's position ((y - centery) x iscale + texturemid, in 32
// bits) by the unsigned remainder by wrapsize (the height, or 128, 256, 512).
inline void RefWallColumn8(TDrawerBench8& bench, const wallcolumn8_t& c, int32_t x, uint32_t wrapsize) {
  for (int32_t y = std::max(c.yl, 0); y <= std::min(c.yh, bench.Height() - 1); y++) {
    const int64_t unwrapped = int64_t{y - centery} * c.iscale + c.texturemid;
    const uint32_t position = static_cast<uint32_t>(static_cast<uint64_t>(unwrapped));
    bench.Expected(x, y) = c.colormap[c.source[(position >> 16) % wrapsize]];
  }
}
