// The wall queue of either depth on the drawer test bench: the queue and its
// pool started in the chosen mode, texels of every height the members tell
// apart, and columns added as a seg loop adds them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Base/m_defaults.h"
#include "drawer_bench.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_state.h"
#include "wall_queue_of.h"

template <bool TRUECOLOR>
class TWallQueueBenchOf {
 public:
  using Pixel = std::conditional_t<TRUECOLOR, uint32_t, uint8_t>;
  using Bench = TDrawerBenchOf<Pixel>;
  using Column = std::conditional_t<TRUECOLOR, wallcolumn32_t, wallcolumn8_t>;

  // Threaded: the frames' predicate on, as a threaded frame sees it.
  TWallQueueBenchOf(bool threaded, int32_t width, int32_t height)
      : bench_(width, height, height / 2), texels_(4096), colormap_(256), savedmulti_(usemultithread),
        savedforce_(Setting()) {
    for (size_t i = 0; i < texels_.size(); i++) texels_[i] = static_cast<Pixel>(i * 0x01030507u) & Mask();
    for (size_t i = 0; i < colormap_.size(); i++) colormap_[i] = static_cast<uint8_t>(255 - i);
    R_InitPrecalc();
    SetThreaded(threaded);
    if constexpr (TRUECOLOR) R_InitWallsCache32();
    else R_InitWallsCache8();
  }
  ~TWallQueueBenchOf() {
    if constexpr (TRUECOLOR) R_ShutDownWallsCache32();
    else R_ShutDownWallsCache8();
    R_ShutDownPrecalc();
    usemultithread = savedmulti_;
    Setting() = savedforce_;
  }
  TWallQueueBenchOf(const TWallQueueBenchOf&) = delete;
  TWallQueueBenchOf& operator=(const TWallQueueBenchOf&) = delete;

  // The queue and pool started again, as at the renderer's next start-up.
  void Restart() {
    if constexpr (TRUECOLOR) {
      R_ShutDownWallsCache32();
      R_InitWallsCache32();
    } else {
      R_ShutDownWallsCache8();
      R_InitWallsCache8();
    }
  }
  static void SetThreaded(bool threaded) {
    usemultithread = threaded;
  }
  // The depth's pool-size setting.
  static int32_t& Setting() {
    if constexpr (TRUECOLOR) return force_numwallrenderingthreads_32bit;
    else return force_numwallrenderingthreads_8bit;
  }

  Bench& Canvas() { return bench_; }
  const Pixel* Texels() const { return texels_.data(); }

  // A column at view column x, rows yl..yh, its texture rows running past 512
  // so that every wrap size shows.
  Column Make(const Pixel* texels, int32_t x, int32_t yl, int32_t yh) const {
    Column c;
    c.source = texels;
    c.yl = yl;
    c.yh = yh;
    c.x = x;
    c.iscale = 23 << 16;
    c.texturemid = (100 + 7 * x) << 16;
    if constexpr (TRUECOLOR) c.lightfactor = 0xC000 + 0x100 * x;
    else c.colormap = colormap_.data();
    return c;
  }
  Column Make(int32_t x, int32_t yl, int32_t yh) const { return Make(texels_.data(), x, yl, yh); }
  // Hands the column to the stream as the seg loops do: the 32-bit queue
  // reads the current wall column, the 8-bit one the column drawer state.
  void Add(int32_t stream, const Column& c, int32_t height) {
    if constexpr (TRUECOLOR) {
      curwallcolumn32 = c;
      curwallheight32 = height;
      R_AddWallColumnToBatch32(wallbatchstreams32[stream]);
    } else {
      ColumnDrawerState& s = columnstate;
      std::tie(s.col_source, s.col_colormap, s.col_yh, s.col_yl, s.col_x, s.col_iscale, s.col_texturemid) =
          std::tie(c.source, c.colormap, c.yh, c.yl, c.x, c.iscale, c.texturemid);
      s.col_textureheight = height;
      R_AddWallColumnToBatch8(wallbatchstreams8[stream]);
    }
  }
  void Add(int32_t stream, int32_t x, int32_t height, int32_t yl = 0, int32_t yh = -1) {
    Add(stream, Make(x, yl, yh < 0 ? bench_.Height() - 1 : yh), height);
  }
  // What the reference draws for a column of that height.
  void Expect(const Column& c, int32_t height) {
    if constexpr (TRUECOLOR) RefWallColumn32(bench_, c, c.x, static_cast<uint32_t>(height), c.lightfactor);
    else RefWallColumn8(bench_, c, c.x, static_cast<uint32_t>(height));
  }
  void ExpectAdded(int32_t x, int32_t height, int32_t yl = 0, int32_t yh = -1) {
    Expect(Make(x, yl, yh < 0 ? bench_.Height() - 1 : yh), height);
  }

 private:
  static constexpr Pixel Mask() { return TRUECOLOR ? Pixel(0xFFFFFF) : Pixel(0xFF); }
  Bench bench_;
  std::vector<Pixel> texels_;
  std::vector<uint8_t> colormap_;
  bool savedmulti_;
  int32_t savedforce_;
};

using TWallQueueBench = TWallQueueBenchOf<true>;
using TWallQueueBench8 = TWallQueueBenchOf<false>;
