// The frame's light instances: growth and sort without a context, and the
// light-boost glows read back from Mesa's software rasteriser.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_shadows.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "render_soft/core/r_lightdefs.h"
#include "support/test_support.h"

namespace {

// Light instances are put into the global list by hand, then sorted or drawn, and the outcome is
// read from the list or from the frame. An instance carries a light or a shadow pointer, the
// squared distance that serves as its sort key, and a position. The array may be longer than the
// number in use, so gl_lightinstancecount marks the valid part. GLLightList needs no context;
// GLLightBoost opens one and reads pixels.
GLLightInstance Instance(float sqrdist, const lightvalues_t* light = nullptr, float x = 0) {
  return GLLightInstance{light, nullptr, sqrdist, x, 0, 0};
}

class GLLightList : public ::testing::Test {
 protected:
  void SetUp() override { glx_ClearLightInstances(); }
  void TearDown() override { glx_ClearLightInstances(); }
  static std::vector<float> Keys() {
    std::vector<float> keys;
    // Stops at the count, not at the vector's size, because the entries behind it are spare or
    // left from an earlier frame.
    for (int32_t i = 0; i < gl_lightinstancecount; i++) keys.push_back(gl_lightinstances[i].sqrdist);
    return keys;
  }
};

TEST_F(GLLightList, TheArrayGrowsByThirtyTwoAndIsKeptAcrossFrames) {
  // Swapping with an empty vector drops the storage. The clear in SetUp resets the count only, and
  // an array grown by another test would hide the first step of 32.
  std::vector<GLLightInstance>().swap(gl_lightinstances);
  glx_AddLightInstance(Instance(1));
  EXPECT_EQ(gl_lightinstances.size(), 32u);
  // Adds 32 more, 33 in all, so the last one no longer fits and the array grows to 64.
  for (int32_t i = 1; i < 33; i++) glx_AddLightInstance(Instance(static_cast<float>(i)));
  EXPECT_EQ(gl_lightinstancecount, 33);
  EXPECT_EQ(gl_lightinstances.size(), 64u);
  EXPECT_FLOAT_EQ(gl_lightinstances[32].sqrdist, 32);
  glx_ClearLightInstances();
  EXPECT_EQ(gl_lightinstancecount, 0);
  EXPECT_EQ(gl_lightinstances.size(), 64u);
}

TEST_F(GLLightList, SortingOrdersBySquaredDistanceAndMovesWholeEntries) {
  const lightvalues_t values[4] = {};
  const float keys[] = {5, 1, 3, 1};
  // Light and x are derived from the key's index and value, so a sort that moved keys alone would
  // be noticed. The order of the two equal keys is left open.
  for (int32_t i = 0; i < 4; i++) glx_AddLightInstance(Instance(keys[i], &values[i], keys[i] * 10));
  glx_SortLightInstances();
  EXPECT_EQ(Keys(), (std::vector<float>{1, 1, 3, 5}));
  // Each entry moved whole: its light and x still belong to its key.
  for (int32_t i = 0; i < 4; i++) {
    const GLLightInstance& l = gl_lightinstances[i];
    EXPECT_FLOAT_EQ(keys[l.light - values], l.sqrdist);
    EXPECT_FLOAT_EQ(l.x, l.sqrdist * 10);
  }
  // A longer run with repeats, already sorted and reversed.
  for (const bool reversed : {false, true}) {
    glx_ClearLightInstances();
    std::vector<float> expected;
    for (int32_t i = 0; i < 200; i++) {
      // Gives 200 keys with values from 0 to 22, so each value occurs several times.
      const float key = static_cast<float>((i * 37) % 23);
      expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end());
    if (reversed) std::reverse(expected.begin(), expected.end());
    for (float k : expected) glx_AddLightInstance(Instance(k));
    glx_SortLightInstances();
    // For the reversed run `expected` was the descending input, so it is put back into ascending
    // order before the comparison.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Keys(), expected);
  }
  glx_ClearLightInstances();
  glx_SortLightInstances();  // empty: nothing to do
  EXPECT_EQ(gl_lightinstancecount, 0);
}

// Glows at the origin of an identity view, read back at the window's centre.
class GLLightBoost : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    glx_ClearLightInstances();
    uselightboost = true;
    // With zero yaw and identity matrices, a light at the origin lands in the middle of the
    // window, where Centre reads.
    glx_ViewYawRight = 0;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    light.color[0] = 1;
    light.color[1] = 0.5f;
    light.color[2] = 0;
    light.size = 0.5f;
  }
  void TearDown() override {
    glx_ClearLightInstances();
    GLContextTest::TearDown();
  }
  static uint32_t Centre() {
    std::vector<uint32_t> frame(320 * 200);
    I_ReadScreen32(frame.data());
    // Row 100, column 160 of a 320 by 200 frame; red is in bits 16 to 23, green in 8 to 15 and
    // blue in 0 to 7.
    return frame[100 * 320 + 160];
  }

  lightvalues_t light{};

 private:
  TKeep<bool, float> keep_{uselightboost, glx_ViewYawRight};
};

TEST_F(GLLightBoost, AGlowIsAFifthOfTheLightsColourAtItsCentre) {
  glx_AddLightInstance({&light, nullptr, 1, 0, 0, 0});
  glx_DrawLightBoost();
  const uint32_t c = Centre();
  // A fifth of full red is 51, and a fifth of half green 25.5; the tolerance covers rounding in
  // the rasteriser.
  EXPECT_NEAR((c >> 16) & 255, 51, 2);
  EXPECT_NEAR((c >> 8) & 255, 25, 2);
  EXPECT_EQ(c & 255, 0u);
  // Faded to black at the rim: a point near the edge is darker.
  std::vector<uint32_t> frame(320 * 200);
  I_ReadScreen32(frame.data());
  // Size 0.5 spans 80 of the 160 pixels right of the centre, so 75 pixels out is just inside the
  // rim.
  EXPECT_LT((frame[100 * 320 + 160 + 75] >> 16) & 255, 15u);
  // The pass's state back: depth writes, texturing, alpha test, blending.
  EXPECT_EQ(GLInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(GLInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(GLInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLLightBoost, TwoEqualNeighboursGlowOnceOthersAddUp) {
  glx_AddLightInstance({&light, nullptr, 1, 0, 0, 0});
  glx_AddLightInstance({&light, nullptr, 1, 0, 0, 0});
  glx_DrawLightBoost();
  EXPECT_NEAR((Centre() >> 16) & 255, 51, 2);
  glClear(GL_COLOR_BUFFER_BIT);
  // Same values at a different address. Neighbours count as equal by their light pointer, so this
  // one adds a second glow: 51 + 51 = 102.
  lightvalues_t other = light;
  glx_AddLightInstance({&other, nullptr, 1, 0, 0, 0});
  glx_DrawLightBoost();
  EXPECT_NEAR((Centre() >> 16) & 255, 102, 3);
}

TEST_F(GLLightBoost, ShadowsAddNothing) {
  glx_InitShadows();
  // The shadows are initialised first, as the style is looked up among them. The instance has no
  // light pointer, and the pass must step over it.
  glx_AddLightInstance({nullptr, glx_ShadowForRadius(64), 1, 0, 0, 0});
  glx_DrawLightBoost();
  EXPECT_EQ(Centre(), 0u);
}

TEST_F(GLLightBoost, WithoutLightBoostOrInstancesNothingIsDrawnNorChanged) {
  // Each state is set to the opposite of what a completed pass leaves behind, so even a pass that
  // drew nothing but restored its state would show.
  glDepthMask(GL_FALSE);
  glDisable(GL_ALPHA_TEST);
  glBlendFunc(GL_ONE, GL_ZERO);
  glx_DrawLightBoost();  // an empty list
  EXPECT_EQ(GLInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(GLInteger(GL_BLEND_SRC), GL_ONE);
  uselightboost = false;
  glx_AddLightInstance({&light, nullptr, 2, 0, 0, 0});
  glx_AddLightInstance({&light, nullptr, 1, 1, 0, 0});
  glx_SortLightInstances();  // still sorted
  EXPECT_FLOAT_EQ(gl_lightinstances[0].sqrdist, 1);
  glx_DrawLightBoost();
  EXPECT_EQ(Centre(), 0u);
  EXPECT_EQ(GLInteger(GL_BLEND_SRC), GL_ONE);
}

}  // namespace
