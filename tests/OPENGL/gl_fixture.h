// An OpenGL context opened through the video layer on Mesa's software
// rasteriser, headless: SDL's offscreen driver gives an EGL pbuffer. The
// suite's "dummy" driver returns after each test.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "OPENGL/gl_errors.h"
#include "OPENGL/i_glvideo.h"
#include "support/test_support.h"

// Mesa keeps a few blocks until the process ends; a driver unloaded at the
// context's end leaves them unnamed and the leak checker blind to whose.
inline void GL_KeepDriversLoaded() {
  for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "swrast_dri.so"})
    if (!dlopen(library, RTLD_NOW | RTLD_NODELETE))
      dlopen((std::string("/usr/lib/x86_64-linux-gnu/dri/") + library).c_str(), RTLD_NOW | RTLD_NODELETE);
}

// A context for the length of a scope, for fixtures of other kinds.
class TGLContext {
 public:
  TGLContext() {
    GL_KeepDriversLoaded();
    UseDriver("offscreen");
    gl_screenwidth = 320;
    gl_screenheight = 200;
    gl_fullscreen = false;
  }
  ~TGLContext() {
    if (open_) {
      // Whatever the test drew, the driver refused nothing of it.
      glx_CheckErrors("the test");
      EXPECT_EQ(glx_ErrorCount, 0) << "OpenGL errors (the log names them)";
      I_ShutDownGraphics();
    }
    glx_ErrorCount = 0;
    GL_ResetVideoState();
    UseDriver("dummy");
  }
  TGLContext(const TGLContext&) = delete;
  TGLContext& operator=(const TGLContext&) = delete;
  void Open() {
    open_ = true;
    GL_InitGraphics();
  }
  // After an owner's own shut-down.
  void Close() { open_ = false; }
  static void UseDriver(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    I_ResetWindowLayer();
  }

 private:
  TKeep<int32_t, int32_t, bool> keep_{gl_screenwidth, gl_screenheight, gl_fullscreen};
  bool open_ = false;
};

// One integer of the context's state.
inline GLint GLInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

class GLContextTest : public ::testing::Test {
 protected:
  void SetUp() override { context_.emplace(); }
  void TearDown() override { context_.reset(); }
  void Open() { context_->Open(); }
  // The visual the context got: the stencil sky needs one bit, the scene 16
  // bits of depth.
  static void ExpectStencilAndDepth() {
    int stencil = 0, depth = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_GE(stencil, 1);
    EXPECT_GE(depth, 16);
  }
  // After a test's own shut-down.
  void Close() { context_->Close(); }
  static void UseDriver(const char* driver) { TGLContext::UseDriver(driver); }

 private:
  std::optional<TGLContext> context_;
};
