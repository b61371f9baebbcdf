// A small 8-bit view for drawer tests: WIDTH x HEIGHT pixels, each holding
// its row times 10 plus its column, a colormap, a translation and texels
// 0..255, and colormap 6 that adds 100 (the fuzz darkening).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "Base/i_video.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_fuzz.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"

// Points the column drawers' globals at a small picture the fixture owns, so that a test can run
// one drawer and compare pixels with known values. SetUp saves the globals, then aims the row
// table, the colormaps and columnstate at the fixture's arrays; TearDown puts the old values back
// before those arrays are destroyed. A test sets its rows with Run, calls a drawer, then reads At
// and Changed. Refill restores the picture between two draws.
constexpr int32_t WIDTH = 8, HEIGHT = 64;

class TColumnFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listed in the member order of saved: three neighbours are int32_t, so a swap would compile
    // and restore the wrong values.
    saved = {viewrowstart8, viewcolumnoffset, centery, viewheight, ScreenWidth, ActiveColormaps};
    Refill();
    viewrowstart8.clear();
    for (int32_t y = 0; y < HEIGHT; y++) viewrowstart8.push_back(frame.data() + y * WIDTH);
    viewcolumnoffset.resize(WIDTH);
    std::iota(viewcolumnoffset.begin(), viewcolumnoffset.end(), 0);
    centery = 4;
    viewheight = HEIGHT;
    ScreenWidth = WIDTH;
    R_InitFuzzOffsets();
    R_ResetFuzzPosition();
    // Map 6 marks the value it darkened.
    for (int32_t m = 0; m < 7; m++)
      for (int32_t i = 0; i < 256; i++) maps[static_cast<size_t>(m * 256 + i)] = static_cast<uint8_t>(m == 6 ? i + 100 : i);
    ActiveColormaps = maps.data();
    std::iota(texels.begin(), texels.end(), 0);
    for (int32_t i = 0; i < 256; i++) {
      // Both tables change every input, so a skipped lookup shows: 4 becomes 251 through colormap
      // and 5 through translation.
      colormap[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
      translation[static_cast<size_t>(i)] = static_cast<uint8_t>(i ^ 1);
    }
    ColumnDrawerState& c = columnstate;
    c = {};
    c.col_x = 2;
    c.col_source = texels.data();
    c.col_colormap = colormap.data();
    c.col_translation = translation.data();
    c.col_iscale = 1 << 16;
  }
  void TearDown() override {
    viewrowstart8 = saved.rows;
    viewcolumnoffset = saved.columns;
    centery = saved.centery;
    viewheight = saved.height;
    ScreenWidth = saved.width;
    ActiveColormaps = saved.maps;
    R_InitFuzzOffsets();
    R_ResetFuzzPosition();
    columnstate = {};
  }
  // Each pixel holds its row times 10 plus its column.
  void Refill() {
    for (int32_t y = 0; y < HEIGHT; y++)
      for (int32_t x = 0; x < WIDTH; x++) frame[static_cast<size_t>(y * WIDTH + x)] = static_cast<uint8_t>(y * 10 + x);
  }
  static uint8_t Original(int32_t x, int32_t y) { return static_cast<uint8_t>(y * 10 + x); }
  uint8_t At(int32_t x, int32_t y) const { return frame[static_cast<size_t>(y * WIDTH + x)]; }
  // Compares values, so a pixel overwritten with the value it already had is not counted. Values
  // wrap at 256: row 26, column 0 holds 260 - 256 = 4.
  int32_t Changed() const {
    int32_t n = 0;
    for (int32_t y = 0; y < HEIGHT; y++)
      for (int32_t x = 0; x < WIDTH; x++) n += At(x, y) != Original(x, y);
    return n;
  }
  // Draws nothing; it sets the row range for the drawer the test calls next.
  void Run(int32_t yl, int32_t yh) {
    columnstate.col_yl = yl;
    columnstate.col_yh = yh;
  }

  struct {
    std::vector<uint8_t*> rows;
    std::vector<int32_t> columns;
    int32_t centery, height, width;
    uint8_t* maps;
  } saved;
  std::array<uint8_t, WIDTH * HEIGHT> frame{};
  std::array<uint8_t, 7 * 256> maps{};
  std::array<uint8_t, 256> texels{}, colormap{}, translation{};
};

