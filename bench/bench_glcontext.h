// The GL benchmarks' context: a window of the given size on Mesa's offscreen
// driver, opened through the video layer.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/i_glvideo.h"

inline void B_OpenOffscreenGL(int32_t width, int32_t height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  I_ResetWindowLayer();
  gl_screenwidth = width;
  gl_screenheight = height;
  gl_fullscreen = false;
  GL_InitGraphics();
}
