/*
 * Checks wall helpers on hand-built lines, sides and sectors, without loading a map. The first
 * test measures squared distances to a line that holds pointers to its ends, so changing a vertex
 * reshapes it. The second points the shared renderer state at local tables, runs its flag cases
 * through one seg, and puts the saved state back at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/r_leveldata.h"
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
    // Squares need 64 bits: a difference of 46341 units already overflows a signed 32-bit value.
    int64_t want;
  };
  // Beyond an end the nearest vertex counts: (120, 25) to (110, 20) gives 10 * 10 + 5 * 5 = 125.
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
  // The foot point is (60, 70), 50 units away on both axes: 2500 + 2500.
  EXPECT_EQ(TZ_PointSegmentDistance(110 * U, 20 * U, line), 5000);
  // A segment of no length measures from its point.
  b = a;
  EXPECT_EQ(TZ_PointSegmentDistance(13 * U, 24 * U, line), 25);
}

TEST(Walls, TextureAnchorsFollowTheGameWallFlags) {
  // View z 41, front floor 8 and ceiling 128, back floor 16 and ceiling 112,
  // a middle texture 64 high (texture 1), default anchor D.
  constexpr fixed_t D = 1234567;
  std::vector<int32_t> translation = {0, 1};
  std::vector<fixed_t> heights = {0, 64 * U};
  const rendererleveldata_t saved = RendererLevelData;
  RendererLevelData.TextureTranslation = translation.data();
  RendererLevelData.TextureHeightFixed = heights.data();
  RendererLevelData.ViewZ = 41 * U;
  // D is not a whole number of units, so no computed anchor can equal it by chance.
  RendererLevelData.DefaultTextureMid = D;
  sector_t front{}, back{};
  front.FloorHeight = 8 * U;
  front.CeilingHeight = 128 * U;
  back.FloorHeight = 16 * U;
  back.CeilingHeight = 112 * U;
  side_t side{};
  side.MiddleTexture = 1;
  line_t line{};
  seg_t seg{};
  seg.linedef = &line;
  seg.sidedef = &side;
  seg.FrontSector = &front;
  seg.BackSector = &back;
  // The sloped tiers never take the default anchor.
  const struct {
    // Computed anchors are a height minus the view z: -25 is 16 - 41, -33 is 8 - 41, 71 is 112 -
    // 41, 87 is 128 - 41, and 31 is front floor plus texture height, 8 + 64 - 41. In the paired
    // cases 0x20 wins over 0x40 except for the sloped bottom, and 0x80 over 0x100 except for the
    // sloped top.
    uint32_t flags;
    fixed_t middle, top, bottom, slopedtop, slopedbottom;
  } cases[] = {
      {0, -41 * U, -41 * U, -41 * U, -41 * U, -41 * U},
      {0x20, D, -41 * U, -25 * U, -41 * U, -25 * U},
      {0x40, 31 * U, -41 * U, D, -41 * U, -33 * U},
      {0x80, -41 * U, D, -41 * U, 87 * U, -41 * U},
      {0x100, -41 * U, 71 * U, -41 * U, 71 * U, -41 * U},
      {0x20 | 0x40, D, -41 * U, -25 * U, -41 * U, -33 * U},
      {0x80 | 0x100, -41 * U, D, -41 * U, 71 * U, -41 * U},
  };
  for (const auto& c : cases) {
    line.wallflags = c.flags;
    EXPECT_EQ(TZ_WallMidTextureMid(&seg), c.middle) << c.flags;
    EXPECT_EQ(TZ_WallTopTextureMid(&seg), c.top) << c.flags;
    EXPECT_EQ(TZ_WallBottomTextureMid(&seg), c.bottom) << c.flags;
    EXPECT_EQ(TZ_SlopedWallTopTextureMid(&seg), c.slopedtop) << c.flags;
    EXPECT_EQ(TZ_SlopedWallBottomTextureMid(&seg), c.slopedbottom) << c.flags;
  }
  EXPECT_EQ(TZ_WallDefaultTextureMid(), -41 * U);
  // Until this line the global state points into the two local vectors, which end with the test.
  RendererLevelData = saved;
}

}  // namespace
