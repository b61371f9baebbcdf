// The OpenGL walls mark the lines they add as seen; the software walls'
// marks for the same view are held to the same list by
// tests/render_soft/test_seenlines.cpp, since the two renderers cannot link
// into one test program.
#include <gtest/gtest.h>

#include "../world/seen_lines_map.h"
#include "render_soft/core/r_view.h"
#include "test_gl_walls_level.h"

namespace {

class GLSeenLines : public TGLLevelTest {};

TEST_F(GLSeenLines, TheViewMarksTheLinesTheSoftwareWallsMark) {
  Load(SeenLinesMap());
  EXPECT_TRUE(SeenLines(Lines, NumLines).empty());
  Frame();
  EXPECT_EQ(viewx, 0);
  EXPECT_EQ(viewy, 0);
  EXPECT_EQ(viewangle, ANG90);
  EXPECT_EQ(SeenLines(Lines, NumLines), SEEN_LINES_EXPECTED);
}

}  // namespace
