// Side tests, the angle between two points and the BSP descent.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/r_geometry.h"
#include "room_grid.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// One partition as a node, a seg and a line over the same two vertices.
struct TPartition {
  // The seg and the line point at these members, so a copied TPartition would still refer to the
  // vertices of the original.
  vertex_t v1{}, v2{};
  node_t node{};
  seg_t seg{};
  line_t line{};

  TPartition(fixed_t ox, fixed_t oy, fixed_t dx, fixed_t dy) {
    v1 = {ox, oy, 0};
    // Added in 64 bits and cut to the low 32, so an end beyond the fixed-point range wraps without
    // signed overflow.
    v2 = {M_Low32(int64_t{ox} + dx), M_Low32(int64_t{oy} + dy), 0};
    node.x = ox;
    node.y = oy;
    node.dx = dx;
    node.dy = dy;
    seg.Vertex1 = line.Vertex1 = &v1;
    seg.Vertex2 = line.Vertex2 = &v2;
  }
};

struct TSideCase {
  const char* what;
  // The partition's origin and direction, then the point to test.
  fixed_t ox, oy, dx, dy, x, y;
  bool large;
  // Expected sides: 0 is right of the direction, 1 is left.
  int32_t node, seg, line;
};

class SideTests : public ::testing::Test {
 protected:
  // The flag is global and would otherwise change the arithmetic of later tests.
  void TearDown() override { LargeCoordinates = false; }
};

TEST_F(SideTests, NodeSegAndLineTestsAgreeExceptWhereTheSignShortcutDecides) {
  // In the wrapping rows the offset from -16000 to 17000 is 33000 units, which becomes -32536 in
  // 32 bits. The point then seems to lie left of the diagonal; exact arithmetic puts it on the
  // right, since 33000 is more than 100.
  const TSideCase cases[] = {
      {"on a vertical partition going up", 0, 0, 0, 64 * U, 0, 5 * U, false, 1, 1, 1},
      {"on a vertical partition going down", 0, 0, 0, -64 * U, 0, 5 * U, false, 0, 0, 0},
      {"left of a vertical partition going up", 0, 0, 0, U, -U, 3 * U, false, 1, 1, 1},
      {"right of a vertical partition going up", 0, 0, 0, U, U, 3 * U, false, 0, 0, 0},
      {"on a horizontal partition going east", 0, 0, U, 0, 5 * U, 0, false, 0, 0, 0},
      {"on a horizontal partition going west", 0, 0, -U, 0, 5 * U, 0, false, 1, 1, 1},
      {"on a diagonal (3, 3) from (0, 0) along (1, 1)", 0, 0, U, U, 3 * U, 3 * U, false, 1, 1, 1},
      {"left of the diagonal", 0, 0, U, U, 0, 10 * U, false, 1, 1, 1},
      {"right of the diagonal", 0, 0, U, U, 10 * U, 0, false, 0, 0, 0},
      {"the origin of (-3, 1): the shortcut answers 0, the line test 0 <= 0", 0, 0, -3 * U, U, 0, 0, false, 0, 0, 1},
      {"33000 units east wraps: the shortcut says 1", -16000 * U, 0, U, U, 17000 * U, 100 * U, false, 1, 1, 1},
      {"33000 units east, exact", -16000 * U, 0, U, U, 17000 * U, 100 * U, true, 0, 0, 0},
      {"left of the diagonal, exact", 0, 0, U, U, 0, 10 * U, true, 1, 1, 1},
      {"right of the diagonal, exact", 0, 0, U, U, 10 * U, 0, true, 0, 0, 0},
      {"on a vertical partition going up, exact", 0, 0, 0, 64 * U, 0, 5 * U, true, 1, 1, 1},
  };
  for (const TSideCase& c : cases) {
    LargeCoordinates = c.large;
    const TPartition p(c.ox, c.oy, c.dx, c.dy);
    EXPECT_EQ(R_PointOnNodeSide(c.x, c.y, p.node), c.node) << c.what;
    EXPECT_EQ(R_PointOnSegSide(c.x, c.y, p.seg), c.seg) << c.what;
    EXPECT_EQ(R_PointOnLineSide(c.x, c.y, p.line), c.line) << c.what;
  }
}

TEST_F(SideTests, SegsAndLinesLongerThan32767UnitsAreExactOnLargeMaps) {
  // (-20000, -20000) to (20000, 20000): the 40000-unit direction wraps in 32 bits.
  vertex_t v1{-20000 * U, -20000 * U, 0}, v2{20000 * U, 20000 * U, 0};
  seg_t seg{};
  line_t line{};
  seg.Vertex1 = line.Vertex1 = &v1;
  seg.Vertex2 = line.Vertex2 = &v2;
  LargeCoordinates = true;
  EXPECT_EQ(R_PointOnSegSide(-10000 * U, 10000 * U, seg), 1);
  EXPECT_EQ(R_PointOnLineSide(-10000 * U, 10000 * U, line), 1);
  EXPECT_EQ(R_PointOnSegSide(10000 * U, -10000 * U, seg), 0);
  EXPECT_EQ(R_PointOnLineSide(10000 * U, -10000 * U, line), 0);
  // The wrapped direction points the other way: what the small-map test gives.
  LargeCoordinates = false;
  // 40000 wraps to -25536 on both axes, so the line seems to run south-west and the sides swap.
  EXPECT_EQ(R_PointOnSegSide(-10000 * U, 10000 * U, seg), 0);
}

// An exact diagonal is measured back from the next axis, which is why (U, U) gives ANG90 - 1 -
// ANG45 = 0x1FFFFFFF and not ANG45. For (2, 1) the slope is one half, entry 1024 of the table; the
// literal beside it fixes that entry's value.
TEST(PointToAngle2, OctantsOfTheDirectionFromAnyFirstPoint) {
  struct {
    fixed_t dx, dy;
    angle_t angle;
  } const cases[] = {
      {0, 0, 0},
      {U, 0, 0},
      {U, U, 0x1FFFFFFF},
      {0, U, 0x3FFFFFFF},
      {-U, U, 0x60000000},
      {-U, 0, 0x7FFFFFFF},
      {-U, -U, 0x9FFFFFFF},
      {0, -U, 0xC0000000},
      {U, -U, 0xE0000000},
      {2 * U, U, 316933408},
      {2 * U, U, SlopeAngleTable[1024]},
      {U, 2 * U, ANG90 - 1 - SlopeAngleTable[1024]},
      {2 * U, -U, 0u - SlopeAngleTable[1024]},
  };
  // From the last origin, one unit up wraps from 32767 to -32768. The difference has to wrap back
  // to one unit for the angle to stay the same.
  const fixed_t origins[][2] = {{0, 0}, {30000 * U, -30000 * U}, {-32768 * U, 32767 * U}};
  for (const auto& o : origins)
    for (const auto& c : cases)
      EXPECT_EQ(R_PointToAngle2(o[0], o[1], M_Low32(int64_t{o[0]} + c.dx), M_Low32(int64_t{o[1]} + c.dy)), c.angle)
          << "from (" << o[0] << ", " << o[1] << ") by (" << c.dx << ", " << c.dy << ")";
}

TEST(PointToAngle2, TheMostNegativeOffsetWrapsWithoutOverflow) {
  // 0 - INT32_MIN stays INT32_MIN in 32 bits: the slope divide saturates.
  const fixed_t low = INT32_MIN;
  EXPECT_EQ(R_PointToAngle2(0, 0, low, 0), ANG90 + ANG45);
  EXPECT_EQ(R_PointToAngle2(0, 0, 0, low), 0u - ANG45);
  // The same angle as (-U, -U), 0x9FFFFFFF.
  EXPECT_EQ(R_PointToAngle2(0, 0, low, low), ANG270 - 1 - ANG45);
}

// Rooms A (0..64) and B (64..128) x (0..64), one node on x = 64 going north:
// child 0 = B, child 1 = A.
TMapBuilder TwoRooms() { return RoomGrid(2, 1, 64); }

class Descent : public TWorldTest {};

// A point exactly on x = 64 counts as left of the partition and goes to A. Points outside both
// rooms still end in a subsector, because the descent only compares sides and never checks the
// walls.
TEST_F(Descent, FollowsTheNodeSidesToASubsector) {
  LoadGeometry(TwoRooms());
  struct {
    int16_t x, y;
    int32_t sub;
  } const cases[] = {{32, 32, 0}, {96, 32, 1}, {64, 40, 0}, {65, 40, 1}, {-70, 70, 0}, {200, 16, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(R_DescendToSubsector(c.x * U, c.y * U), c.sub) << c.x << ", " << c.y;
    EXPECT_EQ(R_PointInSubSectorNum(c.x * U, c.y * U), c.sub) << c.x << ", " << c.y;
    EXPECT_EQ(R_PointInSubSector(c.x * U, c.y * U), &Subsectors[c.sub]) << c.x << ", " << c.y;
  }
}

TEST_F(Descent, WithoutNodesEveryPointIsInSubsectorZero) {
  LoadGeometry(Square(64));
  ASSERT_EQ(NumNodes, 0);
  for (const fixed_t p : {INT32_MIN, -U, 0, 32 * U, 1000 * U, INT32_MAX}) {
    EXPECT_EQ(R_PointInSubSector(p, p), &Subsectors[0]);
    // Halved before it is negated, because -INT32_MIN does not fit in 32 bits.
    EXPECT_EQ(R_PointInSubSector(-(p / 2), p), &Subsectors[0]);
  }
}

// No map is loaded here, so the pointer form answers null and the number form -1.
TEST_F(Descent, NoLevelNoSubsector) {
  EXPECT_EQ(R_PointInSubSector(0, 0), nullptr);
  EXPECT_EQ(R_PointInSubSectorNum(0, 0), -1);
}

TEST_F(Descent, ACycleOfNodesIsFatalInsteadOfEndless) {
  TMapBuilder map = TwoRooms();
  // Both nodes split at x = 64, and the descent starts at the last one, node 1.
  TMapNode first = (*map.nodes)[0], second = first;
  first.children[1] = 1;  // node 0 leads back to node 1 west of x = 64
  second.children[1] = 0;
  map.nodes = std::vector<TMapNode>{first, second};
  LoadGeometry(map);
  // East of the line the root leads straight to a subsector, so the cycle is not entered and the
  // lookup still works.
  EXPECT_EQ(R_DescendToSubsector(96 * U, 10 * U), 1);
  // West of the line the nodes lead to each other. The message gives the point in whole units, not
  // in fixed point.
  EXPECT_EQ(FatalText([] { R_DescendToSubsector(10 * U, 20 * U); }),
            "R_PointInSubSector(): The nodes form a cycle at (10, 20)");
}

}  // namespace
