// The OpenGL build's start-up in the test's process, its window on SDL's
// offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../OPENGL/gl_fixture.h"
#include "game/startup_progress.h"
#include "Base/i_startup.h"
#include "Base/platform/i_window.h"
#include "OPENGL/i_glvideo.h"
#include "game/d_glmain.h"
#include "support/test_support.h"

namespace {

// Its own suite, so its own process: the engine starts once in a process.
// The OpenGL build opens its window at the video step on SDL's offscreen
// driver; -record's step sets 95, the video 96 and the machine step none.
TEST(GLStartUpSequence, TheOpenGLBuildOpensItsWindowLateWithItsOwnProgress) {
  TKeep<int32_t, int32_t, bool> keep(gl_screenwidth, gl_screenheight, gl_fullscreen);
  GL_KeepDriversLoaded();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  I_ResetWindowLayer();
  // The video step, seen from inside: the progress before it, the window after.
  static int32_t progressbefore = 0;
  static bool opened = false;
  TDBuild build = D_OpenGLBuild;
  build.videostartup = [] {
    progressbefore = I_GetStartUpProgress();
    GL_InitGraphics();
    opened = gl_started;
  };
  D_InstallBuild(build);
  const std::vector<int32_t> got = StartUpProgress({"-geom", "320x200", "-windowed", "-statcopy", "1234"});
  D_InstallBuild(D_OpenGLBuild);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  I_ResetWindowLayer();
  const std::vector<int32_t> expected = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 15, 16, 20, 25, 30, 31, 32, 35,
                                         39, 40, 41, 42, 43, 44, 46, 50, 51, 55, 56, 57, 58, 59, 60, 61, 65, 66,
                                         67, 68, 69, 70, 80, 81, 82, 87, 90, 91, 92, 93, 95, 96, 97, 100};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(progressbefore, 95);
  EXPECT_TRUE(opened);
  // -statcopy's number is kept (its line is printed after HU, ST and the HUD).
  EXPECT_EQ(statcopy, 1234);
  statcopy = 0;
  GL_ResetVideoState();
  EXPECT_EQ(gl_screenwidth, 320);
  EXPECT_FALSE(gl_fullscreen);
}

}  // namespace
