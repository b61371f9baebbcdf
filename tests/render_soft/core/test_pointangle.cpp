// Angles and distances from the view point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_view.h"
#include "world/p_level.h"
#include "world/r_geometry.h"

namespace {

// Places the view point through the globals viewx and viewy, then compares the angle and distance
// functions with known offsets around it. R_PointToAngle and R_ViewPointToAngleEx take a point and
// measure from the view, while R_PointToAngle2 takes both ends. The fine lookup also has a cache,
// which the fixture clears around each test. The last test flips LargeCoordinates as well and
// clears the cache at each flip. U is one map unit in fixed point.
constexpr fixed_t U = FRACUNIT;

class ViewAngles : public ::testing::Test {
 protected:
  void SetUp() override { R_ClearViewPointAngleCache(); }
  void TearDown() override {
    // TheFineCacheNeverChangesAnAnswer measures from (0, 0) without setting the view first, so the
    // view has to go back to zero here.
    viewx = viewy = 0;
    R_ClearViewPointAngleCache();
  }
};

// An offset from the view with its two expected answers: angle from R_PointToAngle and
// R_PointToAngle2, fine from R_ViewPointToAngleEx.
struct TAngleCase {
  fixed_t dx, dy;
  angle_t angle, fine;
};

// A full turn is 2^32, so 45 degrees is 0x20000000. Some octants end one below the round value:
// (U, U) gives 0x1FFFFFFF, but (-U, U) exactly 0x60000000. A slope of one half reads entry 32768
// of the fine table, about 26.57 degrees.
const TAngleCase kOctants[] = {
    {0, 0, 0, 0},
    {U, 0, 0, 0},
    {U, U, 0x1FFFFFFF, 0x1FFFFFFF},
    {0, U, 0x3FFFFFFF, 0x3FFFFFFF},
    {-U, U, 0x60000000, 0x60000000},
    {-U, 0, 0x7FFFFFFF, 0x7FFFFFFF},
    {-U, -U, 0x9FFFFFFF, 0x9FFFFFFF},
    {0, -U, 0xC0000000, 0xC0000000},
    {U, -U, 0xE0000000, 0xE0000000},
    {2 * U, U, 316933408, SlopeAngleTableEx[32768]},
    {-2 * U, -U, ANG180 + 316933408, ANG180 + SlopeAngleTableEx[32768]},
};

TEST_F(ViewAngles, OctantsFromTheViewPointInBothTables) {
  const fixed_t views[][2] = {{0, 0}, {30000 * U, -30000 * U}, {-5 * U + 7, 123 * U}};
  for (const auto& v : views) {
    viewx = v[0];
    viewy = v[1];
    R_ClearViewPointAngleCache();
    for (const TAngleCase& c : kOctants) {
      // The sum is formed in 64 bits and then cut to 32, so it can't overflow as a signed
      // addition. The farthest coordinate here is 30002 units, which still fits.
      const fixed_t x = M_Low32(int64_t{viewx} + c.dx), y = M_Low32(int64_t{viewy} + c.dy);
      EXPECT_EQ(R_PointToAngle(x, y), c.angle) << c.dx << ", " << c.dy;
      EXPECT_EQ(R_ViewPointToAngleEx(x, y), c.fine) << c.dx << ", " << c.dy;
      // The direction between two points does not read the view.
      EXPECT_EQ(R_PointToAngle2(0, 0, c.dx, c.dy), c.angle);
    }
  }
}

TEST_F(ViewAngles, TheFineCacheNeverChangesAnAnswer) {
  // The same offset from another view point, and a fresh offset after it.
  EXPECT_EQ(R_ViewPointToAngleEx(2 * U, U), SlopeAngleTableEx[32768]);
  // The view moves without a clear. The point 12 * U now has the offset 2 * U that 2 * U had
  // before, so the angle must stay the same.
  viewx = 10 * U;
  EXPECT_EQ(R_ViewPointToAngleEx(12 * U, U), SlopeAngleTableEx[32768]);
  EXPECT_EQ(R_ViewPointToAngleEx(12 * U, U), SlopeAngleTableEx[32768]);
  EXPECT_EQ(R_ViewPointToAngleEx(11 * U, U), 0x1FFFFFFFu);
  // The point is that of the call before, but its offset is now (0, U). A cache that went by the
  // point alone would still answer 45 degrees.
  viewx = 11 * U;
  EXPECT_EQ(R_ViewPointToAngleEx(11 * U, U), 0x3FFFFFFFu);
  R_ClearViewPointAngleCache();
  EXPECT_EQ(R_ViewPointToAngleEx(11 * U, 0), 0u);
  EXPECT_EQ(R_ViewPointToAngleEx(11 * U, U), 0x3FFFFFFFu);
}

TEST_F(ViewAngles, DistancesWithinTheTablesPrecision) {
  viewx = 100 * U;
  viewy = -40 * U;
  struct {
    // Offsets from the view and the exact table result: 3 and 4 units give 327591, 89 below 5 *
    // 65536.
    fixed_t dx, dy, dist;
  } const cases[] = {
      {3 * U, 4 * U, 327591},  // 4.9986 units
      {-3 * U, -4 * U, 327591},
      {4 * U, -3 * U, 327591},
      {0, 4 * U, 4 * U},
      {-7 * U, 0, 7 * U},
      {0, 0, 0},
      {U, U, FixedDiv(U, FineCosineTable[ANG45 >> ANGLETOFINESHIFT])},
  };
  for (const auto& c : cases)
    EXPECT_EQ(R_PointToDist(viewx + c.dx, viewy + c.dy), c.dist) << c.dx << ", " << c.dy;
}

TEST_F(ViewAngles, APoint32768UnitsAwayStaysInsideTheTable) {
  // |x - viewx| is -2^31 in 32 bits; the slope index is held at the table's end.
  viewx = -16384 * U;
  const fixed_t x = 16384 * U;
  // This is the distance the test above expects for an offset of (U, U), about 1.41 units.
  EXPECT_EQ(R_PointToDist(x, U), FixedDiv(U, FineCosineTable[ANG45 >> ANGLETOFINESHIFT]));
  viewy = -16384 * U;
  EXPECT_EQ(R_PointToDist(x, x), FixedDiv(INT32_MIN, FineCosineTable[ANG45 >> ANGLETOFINESHIFT]));
  // With no vertical offset the horizontal one comes back as it is, here the wrapped INT32_MIN.
  EXPECT_EQ(R_PointToDist(x, viewy), INT32_MIN);
}

}  // namespace

// Offsets of more than 32767 units: wrapped as they always were, exact on
// maps that are that large.
TEST_F(ViewAngles, OffsetsBeyond32767UnitsAreExactOnLargeMaps) {
  viewx = -16600 * U;
  viewy = -16800 * U;
  // Along the south wall, along the west wall, the far corner.
  const fixed_t points[][2] = {{17000 * U, -17000 * U}, {-17000 * U, 17000 * U}, {17000 * U, 17000 * U}};
  for (const auto& p : points) {
    // Converting to double before subtracting keeps 17000 + 16600 = 33600 units whole. In 32 bits
    // that offset would wrap to -31936.
    const double dx = (static_cast<double>(p[0]) - viewx) / U, dy = (static_cast<double>(p[1]) - viewy) / U;
    const auto want = static_cast<int64_t>(std::atan2(dy, dx) / (2 * M_PI) * 4294967296.0);
    // The difference is cut to 32 bits and read as signed, so angles on either side of zero count
    // as close, and a negative want compares correctly with an unsigned angle.
    const auto off = [want](angle_t a) { return std::abs(static_cast<int32_t>(static_cast<uint32_t>(a - want))); };
    LargeCoordinates = false;
    R_ClearViewPointAngleCache();
    // 1 << 28 is a sixteenth of a turn. The limits below are 1/2048 of a turn for the coarse
    // lookup and 1/8192 for the fine one.
    EXPECT_GT(off(R_ViewPointToAngleEx(p[0], p[1])), 1 << 28) << dx << ", " << dy;
    LargeCoordinates = true;
    R_ClearViewPointAngleCache();
    EXPECT_LT(off(R_PointToAngle(p[0], p[1])), 1 << 21) << dx << ", " << dy;
    EXPECT_LT(off(R_ViewPointToAngleEx(p[0], p[1])), 1 << 19) << dx << ", " << dy;
  }
  // The checks in the loop are EXPECTs, which don't leave the test on failure, so this reset is
  // reached and later tests get the flag cleared.
  LargeCoordinates = false;
}
