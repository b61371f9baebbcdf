// The video layer on a real X server (Xvfb, 1280 x 1024, started by the
// ctest entry OPENGL_tests/GLOnX11Xvfb): a GLX visual with a stencil buffer,
// and fullscreen only at a display mode the screen has. Skipped elsewhere.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "gl_fixture.h"

namespace {

class GLOnX11 : public GLContextTest {
 protected:
  void SetUp() override {
    if (!std::getenv("MOX_GL_X11") || !std::getenv("DISPLAY")) GTEST_SKIP() << "needs the Xvfb entry";
    GLContextTest::SetUp();
    UseDriver("x11");
  }
};

TEST_F(GLOnX11, AGLXVisualWithStencilAndDepthIsFound) {
  Open();
  ExpectStencilAndDepth();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
}

TEST_F(GLOnX11, FullScreenTakesTheScreensExactModeAndRefusesAnyOther) {
  const struct {
    int32_t width, height;
    bool fullscreen;
  } cases[] = {{1280, 1024, true}, {1000, 700, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    gl_screenwidth = c.width;
    gl_screenheight = c.height;
    gl_fullscreen = true;
    TCapturePrint print;
    Open();
    const bool refused = print.Text().find("I_Warning: GL_InitGraphics(): Unable to switch to fullscreen!\r\n") !=
                         std::string::npos;
    EXPECT_EQ(refused, !c.fullscreen);
    EXPECT_EQ(gl_fullscreen, c.fullscreen);
    const uint32_t flags = SDL_GetWindowFlags(SDL_GL_GetCurrentWindow());
    EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN) != 0, c.fullscreen);
    I_ShutDownGraphics();
    GL_ResetVideoState();
    Close();
  }
}

}  // namespace
