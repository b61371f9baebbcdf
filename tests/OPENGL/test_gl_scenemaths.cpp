// The scene's numbers without a context: the far-plane-free projection, the
// pitch of a look, the dome halves, the viewport rows and the far-to-near
// order of sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_scene.h"
#include "support/test_support.h"

namespace {

TEST(GLSceneMaths, TheProjectionHasNoFarPlane) {
  double m[16];
  glx_InfinitePerspectiveMatrix(5 / 100.0, 1.6, 64.0, m);
  const double f = 1 / std::tan(32 * M_PI / 180);
  EXPECT_NEAR(m[0], f / 1.6, 1e-12);
  EXPECT_NEAR(m[5], f, 1e-12);
  EXPECT_EQ(m[8], 0.0);
  EXPECT_EQ(m[9], 0.0);
  EXPECT_EQ(m[10], -1.0);
  EXPECT_EQ(m[11], -1.0);
  EXPECT_EQ(m[14], -2 * 0.05);
  for (int i : {1, 2, 3, 4, 6, 7, 12, 13, 15}) EXPECT_EQ(m[i], 0.0) << i;
  // A point a million units away still lands inside the depth range.
  const double z = -1e6, clipz = m[10] * z + m[14], clipw = m[11] * z;
  EXPECT_LT(clipz / clipw, 1.0);
}

TEST(GLSceneMaths, ThePitchIsLimitedOnlyLookingUpAndPicksTheDomeHalves) {
  EXPECT_EQ(glx_PitchForLook(-2000), 45.0f) << "62.5 limited";
  EXPECT_EQ(glx_PitchForLook(2000), -62.5f);
  EXPECT_EQ(glx_PitchForLook(0), 0.0f);
  const struct {
    float pitch;
    bool upper, lower;
  } cases[] = {{-62.5f, true, false}, {-35.0f, true, false}, {-34.9f, true, true}, {0, true, true},
               {34.9f, true, true},   {35.0f, false, true},  {45.0f, false, true}};
  for (const auto& c : cases) {
    bool upper = false, lower = false;
    glx_DomeHalves(c.pitch, upper, lower);
    EXPECT_EQ(upper, c.upper) << c.pitch;
    EXPECT_EQ(lower, c.lower) << c.pitch;
  }
}

// 9 x 600 / 10 = 540 is no multiple of 8: 536.
TEST(GLSceneMaths, ReducedViewsTakeTenthsOfTheWindowInRowsOfEight) {
  TKeep<int32_t> keep{screenblocks};
  const struct {
    int32_t blocks, window, rows;
  } cases[] = {{9, 600, 536}, {9, 640, 576}, {10, 600, 600}, {11, 600, 600}, {7, 600, 416}, {3, 200, 56}};
  for (const auto& c : cases) {
    screenblocks = c.blocks;
    EXPECT_EQ(glx_SceneViewHeight(c.window), c.rows) << c.blocks << " " << c.window;
  }
}

TEST(GLSceneMaths, SpritesGoFarToNearAndASaturatedKeyIsStillDrawnLast) {
  const struct {
    std::vector<int32_t> keys;
    std::vector<int32_t> order;
  } cases[] = {
      {{5, 1, 3}, {1, 2, 0}},
      {{2, 2, 1}, {2, 1, 0}},  // equal keys: the later record first
      {{2147483647, 7}, {1, 0}},
      {{2147483647, 2147483647}, {1, 0}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(glx_SpriteDrawOrder(c.keys), c.order);
}

}  // namespace
