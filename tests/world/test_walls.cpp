#include <gtest/gtest.h>

#include "world/tz_walls.h"

namespace {

constexpr fixed_t U = FRACUNIT;

TEST(Walls, PointSegmentDistanceInWholeUnitsSquared) {
  vertex_t a{10 * U, 20 * U, 0};
  vertex_t b{110 * U, 20 * U, 0};
  line_t line{};
  line.Vertex1 = &a;
  line.Vertex2 = &b;
  struct Case {
    const char* what;
    fixed_t x, y;
    int64_t want;
  };
  const Case cases[] = {
      {"above the middle", 60 * U, 30 * U, 100},
      {"on the segment", 60 * U, 20 * U, 0},
      {"before the start", 0, 20 * U, 100},
      {"past the end", 120 * U, 25 * U, 125},
      {"fractions are dropped", 60 * U + U / 2, 30 * U + U - 1, 100},
      {"below, far", 10 * U, -980 * U, 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(TZ_PointSegmentDistance(c.x, c.y, line), c.want) << c.what;
  // A diagonal: the foot point lies on the segment between its ends.
  b = {110 * U, 120 * U, 0};
  EXPECT_EQ(TZ_PointSegmentDistance(110 * U, 20 * U, line), 5000);
  // A segment of no length measures from its point.
  b = a;
  EXPECT_EQ(TZ_PointSegmentDistance(13 * U, 24 * U, line), 25);
}

}  // namespace
