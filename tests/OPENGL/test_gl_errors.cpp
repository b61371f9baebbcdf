// The driver's error flags read at a frame's end: each refused call is named
// in the log and counted, so the GL tests fail on it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "OPENGL/gl_errors.h"
#include "gl_fixture.h"

namespace {

using GLErrors = GLContextTest;

TEST_F(GLErrors, ARefusedCallIsWarnedOfAndCountedOnce) {
  Open();
  TCapturePrint print;
  glx_CheckErrors("a clean start");
  EXPECT_EQ(glx_ErrorCount, 0);
  glEnable(0x7FFF);  // no capability
  glx_CheckErrors("the frame");
  EXPECT_EQ(glx_ErrorCount, 1);
  EXPECT_EQ(print.Text(), "I_Warning: OpenGL error 0x0500 after the frame.\n");
  // Read once: the flag is clear again.
  glx_CheckErrors("the next frame");
  EXPECT_EQ(glx_ErrorCount, 1);
  glx_ErrorCount = 0;
}

}  // namespace
