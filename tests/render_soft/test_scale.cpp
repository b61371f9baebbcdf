// The wall scale of a view column in its three forms: the clamp, the
// overflow flag the setting gates, and the limit the last range left.
#include <gtest/gtest.h>

#include <cmath>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_scale.h"
#include "support/test_support.h"

namespace {

class WallScale : public ::testing::Test {
 protected:
  void SetUp() override {
    savedprojection = wallprojection;
    savedprecise = precisescalefromglobalangle;
    viewangle = ANG90;
    seg_normalangle = ANG90;
    wallprojection = 64 << 16;
    seg_scalelimit = DEFAULTSCALELIMIT;
  }
  void TearDown() override {
    wallprojection = savedprojection;
    precisescalefromglobalangle = savedprecise;
    seg_scalelimit = DEFAULTSCALELIMIT;
    viewangle = 0;
  }
  fixed_t savedprojection = 0;
  bool savedprecise = true;
};

TEST_F(WallScale, AWallFacedSquarelyAtTheProjectionDistanceIsOne) {
  seg_distance = wallprojection;
  bool overflow = true;
  EXPECT_EQ(R_ScaleFromGlobalAngle(viewangle), 65536);
  EXPECT_EQ(R_ScaleFromGlobalAngleOverflow(viewangle, overflow), 65536);
  EXPECT_FALSE(overflow);
  EXPECT_DOUBLE_EQ(R_PreciseScaleFromGlobalAngle(viewangle), 65536.0);
}

// A widescreen stretch narrows the horizontal projection only: the wall's
// rows keep the vertical scale the floor beside it and the things take.
TEST_F(WallScale, TheHorizontalProjectionLeavesTheWallsRows) {
  TKeep<fixed_t> keep{projection};
  projection = 48 << 16;
  seg_distance = wallprojection;
  EXPECT_EQ(R_ScaleFromGlobalAngle(viewangle), 65536);
  EXPECT_DOUBLE_EQ(R_PreciseScaleFromGlobalAngle(viewangle), 65536.0);
}

TEST_F(WallScale, QuotientsOutsideTheClampAndTheOverflowFlag) {
  // num = 64 x 65535 throughout; den = distance x 65535 >> 16.
  const struct {
    fixed_t distance;
    fixed_t scale;
    bool clamped;
  } cases[] = {
      {1 << 15, DEFAULTSCALELIMIT, true},    // about 128.0
      {1 << 16, DEFAULTSCALELIMIT, false},   // exactly the limit
      {1 << 30, 256, false},                 // exactly the lower clamp
      {0x60000000, 256, true},               // about 170 / 65536
      {0, DEFAULTSCALELIMIT, true},          // den <= num >> 16
      {-(1 << 16), DEFAULTSCALELIMIT, true},
  };
  for (const auto& c : cases) {
    seg_distance = c.distance;
    for (bool precise : {true, false}) {
      precisescalefromglobalangle = precise;
      bool overflow = !precise;
      EXPECT_EQ(R_ScaleFromGlobalAngle(viewangle), c.scale) << c.distance;
      EXPECT_EQ(R_ScaleFromGlobalAngleOverflow(viewangle, overflow), c.scale) << c.distance;
      EXPECT_EQ(overflow, c.clamped && precise) << c.distance << " precise " << precise;
    }
  }
  // The floating form: a zero den by the sign of num, a negative quotient.
  seg_distance = 0;
  EXPECT_DOUBLE_EQ(R_PreciseScaleFromGlobalAngle(viewangle), DEFAULTSCALELIMIT);
  seg_normalangle = ANG90 + ANG180;  // sine of angleb negative
  EXPECT_DOUBLE_EQ(R_PreciseScaleFromGlobalAngle(viewangle), 256.0);
  seg_distance = wallprojection;
  EXPECT_DOUBLE_EQ(R_PreciseScaleFromGlobalAngle(viewangle), 256.0);
}

TEST_F(WallScale, TheLimitInForceClampsAndTheFloatFormKeepsItsFraction) {
  seg_distance = 1 << 15;
  seg_scalelimit = 0x8000000;
  bool overflow = true;
  EXPECT_NEAR(R_ScaleFromGlobalAngleOverflow(viewangle, overflow), 128 * 65536, 300);
  EXPECT_FALSE(overflow);
  EXPECT_NEAR(R_PreciseScaleFromGlobalAngle(viewangle), 128 * 65536.0, 1e-6);
  seg_distance = wallprojection * 3;
  const double scale = R_PreciseScaleFromGlobalAngle(viewangle);
  EXPECT_NEAR(scale, 65536.0 / 3, 1e-6);
  EXPECT_NE(scale, std::floor(scale));
  // An angle off the view axis: the float form takes the exact sines.
  seg_distance = wallprojection;
  const angle_t off = viewangle + 0x0800'1234;
  EXPECT_NEAR(R_PreciseScaleFromGlobalAngle(off), R_ScaleFromGlobalAngle(off), 16.0);
}

}  // namespace
