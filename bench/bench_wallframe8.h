// A 1920 x 1080 8-bit frame for the wall benchmarks.
#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallbatch8.h"

// The view globals pointed at the frame, and every column of it a
// full-height wall column of its own texture column (512 texels, the widest
// wrap here) and light table, gathered into eight-column batches.
struct TWallFrame8 {
  static constexpr int32_t WIDTH = 1920, HEIGHT = 1080;
  static constexpr int32_t TEXTUREHEIGHT = 200;  // the Any members' height
  static constexpr fixed_t ISCALE = 0x6000, TEXTUREMID = 0x123456;

  std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint8_t> texels = std::vector<uint8_t>(64 * 512);
  std::vector<uint8_t> colormaps = std::vector<uint8_t>(32 * 256);
  std::vector<wallbatch8_t> batches;
  TWallFrame8() {
    for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint8_t>((i * 0x9E3779B1u) >> 24);
    for (size_t i = 0; i < colormaps.size(); i++) colormaps[i] = static_cast<uint8_t>(i * 7 + i / 256);
    viewrowstart8.resize(HEIGHT);
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart8[y] = frame.data() + static_cast<size_t>(y) * WIDTH;
    viewcolumnoffset.resize(WIDTH);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    centery = HEIGHT / 2;
    ScreenWidth = WIDTH;
    ScreenHeight = HEIGHT;
    for (int32_t x0 = 0; x0 < WIDTH; x0 += 8) {
      wallbatch8_t b;
      b.count = 8;
      b.height = TEXTUREHEIGHT;
      for (int32_t k = 0; k < 8; k++) {
        const int32_t x = x0 + k;
        b.columns[k] = {Source(x), Colormap(x), HEIGHT - 1, 0, x, ISCALE, TEXTUREMID};
      }
      batches.push_back(b);
    }
  }
  const uint8_t* Source(int32_t x) const { return texels.data() + static_cast<size_t>(x % 64) * 512; }
  const uint8_t* Colormap(int32_t x) const { return colormaps.data() + static_cast<size_t>(x % 32) * 256; }
};

