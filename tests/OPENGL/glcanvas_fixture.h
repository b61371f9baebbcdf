// A GL context on the offscreen driver with the canvas of a window (640 x
// 400 unless a test's fixture names another, with its lumps) as screen 0 of the 2D layer, cleared, and the overlay as at start.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "OPENGL/gl_overlay.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/v_canvas.h"
#include "canvas_fixture.h"
#include "gl_fixture.h"

class GLCanvas : public TCanvasTest {
 protected:
  explicit GLCanvas(int32_t width = 640, int32_t height = 400, TLumps lumps = {})
      : width_(width), height_(height), lumps_(std::move(lumps)) {}
  void SetUp() override {
    TCanvasTest::SetUp();
    GL_KeepDriversLoaded();
    UseDriver("offscreen");
    gl_fullscreen = false;
    gl_linear_hud = false;
    Window(width_, height_, lumps_);
    GL_ResetOverlayState();
    GL_InitGraphics();
    std::fill_n(Canvas32, size_t(CanvasTextureWidth) * CanvasTextureHeight, 0u);
  }
  void TearDown() override {
    I_ShutDownGraphics();
    GL_ResetVideoState();
    GL_ResetOverlayState();
    UseDriver("dummy");
    TCanvasTest::TearDown();
  }
  static void UseDriver(const char* driver) { TGLContext::UseDriver(driver); }
  static void ClearScene() {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  static std::vector<uint32_t> ReadBack() {
    std::vector<uint32_t> frame(size_t(gl_screenwidth) * gl_screenheight);
    I_ReadScreen32(frame.data());
    I_FlipScreen32(frame.data());
    return frame;
  }
  static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
    return frame[size_t(y) * gl_screenwidth + x];
  }

  int32_t width_, height_;
  TLumps lumps_;
  TKeep<bool, bool, int32_t> keepgl_{gl_fullscreen, gl_linear_hud, shademenubackground};
};
