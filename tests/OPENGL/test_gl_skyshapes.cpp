// The CPU side of the sky dome, the shadow styles, the halo texels and the
// slope heights of the OpenGL renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/m_defaults.h"
#include "OPENGL/gl_halo.h"
#include "OPENGL/gl_shadows.h"
#include "OPENGL/gl_sky.h"
#include "OPENGL/gl_slopeheights.h"
#include "render_soft/core/r_lightboost.h"
#include "support/test_support.h"
#include "world/p_maprecords.h"
#include "world/p_slopes.h"

namespace {

TEST(GLSkyDome, RingsClimbToThePoleAndTheLastPointClosesEachRingWithItsOwnS) {
  const double r = 100000.0;
  const TGLDome dome = glx_SkyDomeGeometry(r);
  for (int32_t k = 0; k < GL_DOMERINGS; k++) {
    const TGLDomePoint& first = dome[k][0];
    const TGLDomePoint& last = dome[k][GL_DOMEPOINTS - 1];
    // The last point is a full turn on from the first, and its sine and cosine are not quite those
    // of zero, hence a tolerance of 0.1 on a radius of 100000.
    EXPECT_NEAR(last.x, first.x, 1e-6 * r) << k;
    EXPECT_NEAR(last.z, first.z, 1e-6 * r) << k;
    EXPECT_EQ(last.y, first.y) << k;
    EXPECT_FLOAT_EQ(first.s, -0.25f);
    // One more than the first point's s at the same place. Sharing the first point instead would
    // run the whole texture backwards across the last strip.
    EXPECT_FLOAT_EQ(last.s, 0.75f);
    // Each ring climbs 180 / 32 = 5.625 degrees, so ring 16 stands at 90 degrees, the pole.
    EXPECT_FLOAT_EQ(first.y, static_cast<float>(r * std::sin(k * M_PI / 32)));
  }
  EXPECT_FLOAT_EQ(dome[0][0].x, static_cast<float>(r));
  EXPECT_EQ(dome[0][0].z, 0.0f);
  EXPECT_FLOAT_EQ(dome[0][16].z, static_cast<float>(r)) << "a quarter turn on";
  EXPECT_FLOAT_EQ(dome[0][0].t, static_cast<float>(-0.01 * 200 / 256 - 0.28));
  // At the pole t = -(1.2 + 0.01) * 200 / 256 - 0.28 < -1, mirrored back.
  const double pole = -(1.21) * 200 / 256 - 0.28;
  // In numbers, pole = -0.9453 - 0.28 = -1.2253, and mirrored about -1 it becomes -2 + 1.2253 =
  // -0.7747.
  EXPECT_NEAR(dome[16][5].t, -2 - pole, 1e-6);
  for (const auto& ring : dome)
    for (const TGLDomePoint& p : ring) EXPECT_GE(p.t, -1.0f);
}

TEST(GLShadows, TheStyleGrowsBySixteenUnitsOfRadiusUpToTheLast) {
  // Fills the style table, so it has to run before any lookup.
  glx_InitShadows();
  const struct {
    int32_t radius, style;
  } cases[] = {{-5, 0}, {0, 0}, {15, 0}, {16, 1}, {20, 1}, {239, 14}, {240, 15}, {100000, 15}};
  for (const auto& c : cases) EXPECT_EQ(glx_ShadowForRadius(c.radius), &glx_ShadowStyles[c.style]) << c.radius;
  EXPECT_EQ(glx_ShadowForRadius(20)->size, 0.25f);
  EXPECT_EQ(glx_ShadowStyles[0].size, 0.125f);
  EXPECT_EQ(glx_ShadowStyles[15].size, 2.0f);
  EXPECT_EQ(glx_ShadowStyles[7].shadow, 1);
  EXPECT_EQ(glx_ShadowStyles[7].red + glx_ShadowStyles[7].offsety, 0.0f);
}

TEST(GLHalo, TexelsAreTheBoostAboveOneInLowBytes) {
  TKeep<int32_t> keep{lightboostfactor};
  // 255 x 128 >> 8 = 127 and 255 x 256 >> 8 = 255. With 512 the result is 510, which does not fit
  // a byte and wraps to 510 - 256 = 254.
  for (const auto& [factor, centre] : {std::pair{128, 127}, std::pair{256, 255}, std::pair{512, 254}}) {
    lightboostfactor = factor;
    // Drops the boost worked out for the factor before, so that the next texel uses the new one.
    // The call after the loop does the same for later tests.
    R_ShutDownLightBoost();
    EXPECT_EQ(glx_HaloTexel(128, 128), centre) << factor << ": (255 * factor) >> 8, low byte";
    EXPECT_EQ(glx_HaloTexel(0, 0), 0) << "outside the circle";
  }
  R_ShutDownLightBoost();
}

class GLSlopeHeights : public ::testing::Test {
 protected:
  void SetUp() override {
    sector = {};
    // The low bits give the height a fraction, so a conversion that cut it to whole map units
    // would fail.
    sector.FloorHeight = 37 << 16 | 0x1234;
    sector.CeilingHeight = -(300 << 16);
  }
  sector_t sector{};
};

TEST_F(GLSlopeHeights, AFlatSurfaceIsItsHeightAnywhere) {
  for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, std::pair{-12.5f, 900.0f}, std::pair{1e6f, -3.0f}}) {
    // 8388608 is 65536 x 128: fixed point to map units, then map units to GL units.
    EXPECT_EQ(glx_FloorHeightAt(sector, x, z), static_cast<float>(sector.FloorHeight / 8388608.0));
    EXPECT_EQ(glx_CeilingHeightAt(sector, x, z), static_cast<float>(sector.CeilingHeight / 8388608.0));
  }
}

TEST_F(GLSlopeHeights, ASlopedSurfaceFollowsTheSimulationsHeightAtThePoint) {
  // z = x / 4 + 8 map units on the floor, z = 200 - y / 2 on the ceiling.
  sector.flags = SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING;
  sector.floorplane = {0.25f, 0.0f, 8.0f, -1.0f};
  sector.ceilingplane = {0.0f, -0.5f, 200.0f, -1.0f};
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{128, -64}, std::pair{-1000, 700}}) {
    // The GL position of the map point, with x mirrored. Both height functions must undo this
    // before they use the plane.
    const float glx = -x / 128.0f, glz = y / 128.0f;
    // Compared in raw fixed-point units, so the tolerance of 2 is a tiny part of one map unit and
    // leaves room for float rounding.
    EXPECT_NEAR(glx_FloorHeightAt(sector, glx, glz) * 8388608.0,
                P_FloorHeight(&sector, x << 16, y << 16), 2.0) << x << "," << y;
    EXPECT_NEAR(glx_CeilingHeightAt(sector, glx, glz) * 8388608.0,
                P_CeilingHeight(&sector, x << 16, y << 16), 2.0) << x << "," << y;
  }
  // GL x = -1 is map x = 128, so the floor is at 128 / 4 + 8 = 40 units.
  EXPECT_FLOAT_EQ(glx_FloorHeightAt(sector, -1.0f, 0), 40 / 128.0f);
}

}  // namespace
