// The video layer's window and context on Mesa's software rasteriser: the
// visual it gets, the start-up state, a frame read back, and the fatal and
// warning roads of the start-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GL/gl.h>

#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/i_glwindow.h"
#include "gl_fixture.h"
#include "gl_golden.h"
#include "support/test_support.h"

namespace {

using GLContext = GLContextTest;

// Opens a window and GL context through the fixture's Open and checks what start-up leaves behind:
// GL state, a drawn frame read back, and the failure and fallback paths. Tests that need another
// driver or display table set it before Open, because start-up acts on it there.
TEST_F(GLContext, TheContextHasAStencilAndDepthBufferAndAFullViewport) {
  Open();
  ExpectStencilAndDepth();
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 320, 200}));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint depthfunc = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthfunc);
  EXPECT_EQ(depthfunc, GL_LEQUAL);
  EXPECT_TRUE(gl_started);
  EXPECT_NE(gl_canvas, nullptr);
  // A null pointer would pass this alignment check, so the one above is needed as well.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(gl_canvas) % 65536, 0u);
}

TEST_F(GLContext, AQuadReadsBackUpsideDownAndFlipsToTheScreenImage) {
  Open();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Start-up leaves texturing and the depth test on; with both off, the flat colours reach the
  // frame unchanged.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 320, 200, 0, -1, 1);  // y down, as the screen is read
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(80, 50);
  glVertex2f(240, 50);
  glVertex2f(240, 150);
  glVertex2f(80, 150);
  glEnd();
  // A mark near the top left shows which way up the image is.
  glColor3f(0, 0, 1);
  glBegin(GL_QUADS);
  glVertex2f(20, 10);
  glVertex2f(40, 10);
  glVertex2f(40, 20);
  glVertex2f(20, 20);
  glEnd();
  std::vector<uint32_t> frame(320 * 200), topdown(320 * 200);
  // Both reads come before the swap, since the back buffer's contents are undefined after it.
  I_ReadScreen32(frame.data());
  I_ReadScreen32TopDown(topdown.data());
  GL_SwapWindow();
  // Screen row 15 is row 199 - 15 = 184 counted from the bottom; column 30 lies inside the blue
  // mark.
  EXPECT_EQ(frame[(199 - 15) * 320 + 30], 0x000000FFu) << "the bottom row comes first";
  I_FlipScreen32(frame.data());
  EXPECT_EQ(frame[100 * 320 + 160], 0x00FF0000u);
  EXPECT_EQ(frame[10 * 320 + 10], 0x00000000u);
  EXPECT_EQ(frame[15 * 320 + 30], 0x000000FFu);
  EXPECT_EQ(topdown, frame) << "the screenshot read gives the top row first";
  EXPECT_TRUE(glgolden::FrameMatches("gl01_quad", frame, 320, 200));
}

TEST_F(GLContext, TheDummyDriverGivesNoWindow) {
  UseDriver("dummy");
  try {
    Open();
    // Reached only if Open throws nothing.
    FAIL() << "no fatal error";
  } catch (const TFatalError& error) {
    EXPECT_STREQ(error.what(), "GL_InitGraphics(): Unable to create window!");
  }
}

TEST_F(GLContext, AFullScreenSizeTheDisplayLacksStartsWindowed) {
  // A copy of the SDL table with one answer changed, so the window itself is still opened through
  // SDL. It is static because GL_DisplayBackend keeps its address after the test body ends.
  static const TGLDisplayBackend lacking = [] {
    TGLDisplayBackend table = *GL_SDLDisplayBackend();
    table.hasmode = [](int32_t, int32_t) { return false; };
    return table;
  }();
  GL_DisplayBackend = &lacking;
  gl_fullscreen = true;
  TCapturePrint print;
  Open();
  EXPECT_NE(print.Text().find("I_Warning: GL_InitGraphics(): Unable to switch to fullscreen!\r\n"), std::string::npos);
  // Position 0 means that this line is printed before anything else, the warning included.
  EXPECT_EQ(print.Text().find("GL_InitGraphics: Initializing OpenGL.\r\n"), 0u);
  EXPECT_FALSE(gl_fullscreen);
}

}  // namespace
