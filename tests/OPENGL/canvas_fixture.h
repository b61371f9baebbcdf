// The 2D layer's screens with the OpenGL build's canvas as screen 0, for a
// chosen window size; a guard band after the canvas shows stray writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../resources/v_draw_fixture.h"
#include "OPENGL/v_canvas.h"

class TCanvasTest : public TDrawTest {
 protected:
  static constexpr uint32_t UNTOUCHED = 0x12345678u;
  static constexpr int32_t GUARD = 4096;

  void TearDown() override {
    V_CanvasSizeHook = nullptr;
    TDrawTest::TearDown();
  }
  // Screens and a canvas for a window of width x height and the software
  // build's frame size (the canvas's), every canvas pixel UNTOUCHED.
  void Window(int32_t width, int32_t height, const TLumps& lumps = {}, int32_t framewidth = 640,
              int32_t frameheight = 400) {
    if (ScreenBuffers[0]) V_ShutDown();
    gl_screenwidth = width;
    gl_screenheight = height;
    soft_screenwidth = framewidth;
    soft_screenheight = frameheight;
    V_InstallCanvas();
    TLumps all = {{"PALETTE", TestPalettes(1)}};
    all.insert(all.end(), lumps.begin(), lumps.end());
    LoadWads({all});
    V_Init();
    canvas.assign(size_t(CanvasTextureWidth) * CanvasTextureHeight + GUARD, UNTOUCHED);
    Canvas32 = canvas.data();
    for (int32_t i = 1; i < NUMSCREENS; i++) std::fill_n(ScreenBuffers[i], V_ScreensByteSize(i), 0);
  }
  // Every pixel opaque (colours 1..250).
  static std::string Solid(int16_t width, int16_t height) {
    return SolidPicture(width, height, [](int32_t c, int32_t r) { return 1 + (c + r) % 250; });
  }
  uint32_t& Pixel(int32_t x, int32_t y) { return canvas[size_t(y) * CanvasWidth + x]; }
  // Canvas pixels other than UNTOUCHED outside the rectangle, guard included.
  int64_t TouchedOutside(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    int64_t n = 0;
    for (size_t i = 0; i < canvas.size(); ++i) {
      const int64_t x = int64_t(i % CanvasWidth), y = int64_t(i / CanvasWidth);
      const bool inside = y < CanvasHeight && x >= x0 && x < x1 && y >= y0 && y < y1;
      if (!inside && canvas[i] != UNTOUCHED) ++n;
    }
    return n;
  }

  std::vector<uint32_t> canvas;
  TKeep<int32_t, int32_t, uint8_t> keepwindow_{gl_screenwidth, gl_screenheight, VideoMode};
};
