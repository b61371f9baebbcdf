// The software walls mark the lines they draw as seen; the OpenGL build's
// test of the same view (tests/OPENGL/test_gl_walls_seen.cpp) holds its
// walls to the same set, so that the automap and savegames agree.
#include <gtest/gtest.h>

#include "../world/seen_lines_map.h"
#include "wall_fixture.h"
#include "world/p_level.h"

namespace {

class SoftwareSeenLines : public TWallFrameTest {};

TEST_F(SoftwareSeenLines, TheViewMarksTheLinesItsWallsShow) {
  Load(SeenLinesMap());
  SetView(320, 200);
  EXPECT_TRUE(SeenLines(Lines, NumLines).empty());
  DrawWalls(0, 0, 41, ANG90);
  EXPECT_EQ(SeenLines(Lines, NumLines), SEEN_LINES_EXPECTED);
}

}  // namespace
