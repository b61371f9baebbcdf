// The projection of the view window and the tables between columns and view
// angles.
#include <gtest/gtest.h>

#include "Base/m_fixed.h"
#include "render_soft/core/r_widescreen.h"
#include "render_soft/core/view_fixture.h"

namespace {

class Projection : public TViewStateTest {
 protected:
  // The window of `blocks` on the frame, projected with a widescreen stretch
  // and a fake-look zoom.
  static void Project(int32_t width, int32_t height, int32_t blocks, double widescreen, double zoom = 1.0) {
    SetFrame(width, height);
    requestedblocks = blocks;
    R_SetViewWindowSize();
    R_SetProjection(zoom, widescreen);
    R_BuildViewAngleTables();
  }
};

TEST_F(Projection, ScalesFollowTheWindowAndTheFrame) {
  const struct {
    int32_t width, height, blocks;
    int32_t viewwidth, viewheight;
    fixed_t projection, projectiony;
  } cases[] = {
      {640, 400, 7, 448, 216, 224 << 16, 224 << 16},
      {640, 400, 10, 640, 318, 320 << 16, 320 << 16},
      {640, 400, 11, 640, 400, 320 << 16, 320 << 16},
      {640, 400, 12, 640, 400, 320 << 16, 320 << 16},
      {320, 200, 7, 224, 104, 112 << 16, 112 << 16},
      {320, 200, 11, 320, 200, 160 << 16, 160 << 16},
      // Wider pixels: the vertical scale keeps a 320 x 200 screen's aspect.
      {1280, 1024, 11, 1280, 1024, 640 << 16, 819 << 16},
      // Below one block the window keeps one block.
      {640, 400, 0, 64, 24, 32 << 16, 32 << 16},
  };
  for (const auto& c : cases) {
    Project(c.width, c.height, c.blocks, 1.0);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " blocks " << c.blocks);
    EXPECT_EQ(viewwidth, c.viewwidth);
    EXPECT_EQ(viewheight, c.viewheight);
    EXPECT_EQ(centerx, c.viewwidth / 2);
    EXPECT_EQ(centery, c.viewheight / 2);
    EXPECT_EQ(centerxfrac, centerx << 16);
    EXPECT_EQ(centeryfrac, centery << 16);
    EXPECT_EQ(projection, c.projection);
    EXPECT_EQ(projectiony, c.projectiony);
    EXPECT_EQ(wallprojection, c.projectiony);
    EXPECT_EQ(fovangle, 2048);
  }
}

TEST_F(Projection, AForcedWideAspectNarrowsTheProjectionAndWidensTheView) {
  widescreensupport = true;
  forcedaspect = "16:9";
  const double factor = R_WidescreenFactor();
  EXPECT_NEAR(factor, 1.3333, 1e-4);
  Project(640, 400, 11, factor);
  EXPECT_EQ(fovangle, 2418);
  EXPECT_EQ(projection, 15728640);
  EXPECT_EQ(projectiony, 320 << 16);
  // Walls keep the vertical scale things and planes take.
  EXPECT_EQ(wallprojection, 320 << 16);
  EXPECT_EQ(projectionfactor, factor);
}

// The fake-look zoom narrows both scales of walls, as the rows stretched
// after the scene widen them again; things and planes keep projectiony.
TEST_F(Projection, TheFakeLookZoomNarrowsTheWallsBothWays) {
  Project(1280, 1024, 11, 1.25, 1.6);
  EXPECT_EQ(projectionfactor, 2.0);
  EXPECT_EQ(projection, 320 << 16);
  EXPECT_EQ(projectiony, 819 << 16);
  EXPECT_EQ(wallprojection, DoubleToFixed(819 / 1.6));
}

TEST_F(Projection, AngleTablesFoldTheirEdgesAndSpanTheFieldOfView) {
  for (const double factor : {1.0, 1.3333333, 2.0}) {
    Project(640, 400, 11, factor);
    SCOPED_TRACE(factor);
    EXPECT_EQ(angletocolumn[0], viewwidth);
    EXPECT_EQ(angletocolumn[4095], 0);
    for (int32_t i = 1; i < VIEWANGLECOUNT; i++) ASSERT_LE(angletocolumn[i], angletocolumn[i - 1]) << i;
    ASSERT_EQ(columnangle.size(), static_cast<size_t>(viewwidth) + 1);
    for (int32_t x = 0; x <= viewwidth; x++) {
      // Whole fine angles from a quarter turn left; the sky's a half turn on.
      ASSERT_EQ(columnangle[x] & ((1u << 19) - 1), 0u) << x;
      ASSERT_EQ(columnskyangle[x], columnangle[x] - ANG90) << x;
      if (x > 0) ASSERT_LE(static_cast<int32_t>(columnangle[x]), static_cast<int32_t>(columnangle[x - 1])) << x;
      // The first angle that reaches the column.
      const int32_t i = static_cast<int32_t>((columnangle[x] + ANG90) >> 19);
      ASSERT_LE(angletocolumn[i], x) << x;
    }
    EXPECT_EQ(edgeangle, columnangle[0]);
    // The left edge lies half the field of view left of the view direction.
    EXPECT_NEAR(static_cast<int32_t>(edgeangle >> 19), fovangle / 2, 2);
    EXPECT_NEAR(static_cast<int32_t>(columnangle[viewwidth] >> 19) - 8192, -fovangle / 2, 2);
  }
}

TEST_F(Projection, AngleTablesAreRebuiltOnlyForANewFocalLength) {
  Project(640, 400, 11, 1.0);
  angletocolumn[100] = -7;
  columnangle[5] = 12345;
  R_BuildViewAngleTables();
  EXPECT_EQ(angletocolumn[100], -7);
  EXPECT_EQ(columnangle[5], 12345u);
  Project(640, 400, 7, 1.0);
  EXPECT_NE(angletocolumn[100], -7);
  EXPECT_EQ(columnangle.size(), 449u);
}

}  // namespace
