// A 1920 x 1080 32-bit frame for the wall benchmarks: the view globals the
// drawers read pointed at it, and every column of it a full-height wall
// column of its own texture column, 1024 texels deep (any member's widest
// wrap here), gathered into eight-column batches.
#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch32.h"
#include "resources/v_video.h"

struct TWallFrame32 {
  static constexpr int32_t WIDTH = 1920, HEIGHT = 1080;
  static constexpr int32_t TEXTUREHEIGHT = 200;  // the Any members' height
  static constexpr fixed_t ISCALE = 0x6000, TEXTUREMID = 0x123456;
  static constexpr int32_t LIGHT = 0xC000;

  std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint32_t> texels = std::vector<uint32_t>(64 * 1024);
  std::vector<wallbatch32_t> batches;
  TWallFrame32() {
    R_InitPrecalc();
    for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint32_t>(i * 0x9E3779B1u);
    viewrowstart32.resize(HEIGHT);
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart32[y] = frame.data() + static_cast<size_t>(y) * WIDTH;
    viewcolumnoffset.resize(WIDTH);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    centery = HEIGHT / 2;
    ScreenHeight = HEIGHT;
    Screen32Pitch = WIDTH * 4;
    for (int32_t x0 = 0; x0 < WIDTH; x0 += 8) {
      wallbatch32_t b;
      b.count = 8;
      b.textureheight = TEXTUREHEIGHT;
      for (int32_t k = 0; k < 8; k++) b.columns[k] = {Source(x0 + k), 0, HEIGHT - 1, 0, x0 + k, ISCALE, TEXTUREMID, LIGHT};
      batches.push_back(b);
    }
  }
  ~TWallFrame32() { R_ShutDownPrecalc(); }
  TWallFrame32(const TWallFrame32&) = delete;
  TWallFrame32& operator=(const TWallFrame32&) = delete;
  const uint32_t* Source(int32_t x) const { return texels.data() + static_cast<size_t>(x % 64) * 1024; }
};
