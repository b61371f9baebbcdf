// Distances, the side tests of lines, boxes and direction lines, and the
// crossing fraction of two direction lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "Base/i_error.h"
#include "support/test_support.h"
#include "Base/m_fixed.h"
#include "world/p_level.h"
#include "world/p_maputl.h"

namespace {

// One map unit in 16.16 fixed point. Table entries without it are raw steps of 1/65536 unit.
constexpr fixed_t U = FRACUNIT;

// A line from (x1, y1) to (x2, y2) (16.16) with its delta, box and slope type.
struct TLine {
  // The line points at these two vertices inside the same object, so a copied TLine would still
  // point into the one it was copied from. The tests build each one in place.
  vertex_t v1{}, v2{};
  line_t line{};

  TLine(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2) {
    v1 = {x1, y1, 0};
    v2 = {x2, y2, 0};
    line.Vertex1 = &v1;
    line.Vertex2 = &v2;
    line.dx = x2 - x1;
    line.dy = y2 - y1;
    // The ends may come in either order, so the box is sorted here; a line running west or south
    // would otherwise get a box turned inside out.
    line.bbox[BOXTOP] = std::max(y1, y2);
    line.bbox[BOXBOTTOM] = std::min(y1, y2);
    line.bbox[BOXLEFT] = std::min(x1, x2);
    line.bbox[BOXRIGHT] = std::max(x1, x2);
    // The zero deltas are tested first, so the sign comparison below sees sloped lines only. From
    // (0, 64) to (64, 0) dx is positive and dy negative: the signs differ and the slope is
    // negative.
    if (line.dx == 0) line.slopetype = ST_VERTICAL;
    else if (line.dy == 0) line.slopetype = ST_HORIZONTAL;
    else line.slopetype = (line.dx > 0) == (line.dy > 0) ? ST_POSITIVE : ST_NEGATIVE;
  }
};

class MapUtl : public ::testing::Test {
 protected:
  // LargeCoordinates is a global that outlives a test. Clearing it here, rather than at the end of
  // a test body, also covers a test that is left early.
  void TearDown() override { LargeCoordinates = false; }
};

// The distance is the larger magnitude plus half the smaller: 5 and 5 give 5 + 2 = 7. The last two
// rows bracket the limit. 0x60000000 + 0x20000000 is one past the largest fixed_t and saturates,
// while 0x50000000 + 0x20000000 still fits. INT32_MIN has no positive counterpart in 32 bits, so
// its magnitude must be taken in a wider type.
TEST(AproxDistance, LargerPlusHalfTheSmallerSaturatingInSixtyFourBits) {
  struct {
    fixed_t dx, dy, distance;
  } const cases[] = {
      {3, 4, 5},
      {-3, -4, 5},
      {4, 3, 5},
      {0, 0, 0},
      {-7, 0, 7},
      {5, 5, 7},  // the half truncates
      {100 * U, -50 * U, 125 * U},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
      {INT32_MIN, 0, 0x7FFFFFFF},
      {INT32_MIN, INT32_MIN, 0x7FFFFFFF},
      {0x60000000, 0x40000000, 0x7FFFFFFF},
      {0x50000000, 0x40000000, 0x70000000},
  };
  for (const auto& c : cases) EXPECT_EQ(P_AproxDistance(c.dx, c.dy), c.distance) << c.dx << ", " << c.dy;
}

// Side 0 is to the right of the line's direction and 1 to the left. A point exactly on an axis
// line is grouped with the west or south side, so its answer changes when the line is turned
// round: 1 on a line going up, 0 on one going down. On the diagonal the tie goes to 1.
TEST_F(MapUtl, PointOnLineSideOfAxisLinesBothWaysAndOfADiagonal) {
  struct {
    const char* what;
    fixed_t x1, y1, x2, y2, x, y;
    int32_t side;
  } const cases[] = {
      {"vertical up, west", 0, 0, 0, 64 * U, -U, 10 * U, 1},
      {"vertical up, on it", 0, 0, 0, 64 * U, 0, 10 * U, 1},
      {"vertical up, east", 0, 0, 0, 64 * U, U, 10 * U, 0},
      {"vertical down, west", 0, 64 * U, 0, 0, -U, 10 * U, 0},
      {"vertical down, on it", 0, 64 * U, 0, 0, 0, 10 * U, 0},
      {"vertical down, east", 0, 64 * U, 0, 0, U, 10 * U, 1},
      {"horizontal east, south", 0, 0, 64 * U, 0, 10 * U, -U, 0},
      {"horizontal east, on it", 0, 0, 64 * U, 0, 10 * U, 0, 0},
      {"horizontal east, north", 0, 0, 64 * U, 0, 10 * U, U, 1},
      {"horizontal west, south", 64 * U, 0, 0, 0, 10 * U, -U, 1},
      {"horizontal west, on it", 64 * U, 0, 0, 0, 10 * U, 0, 1},
      {"horizontal west, north", 64 * U, 0, 0, 0, 10 * U, U, 0},
      {"diagonal, on it: back", 0, 0, 64 * U, 64 * U, 20 * U, 20 * U, 1},
      {"diagonal, left of it", 0, 0, 64 * U, 64 * U, 10 * U, 20 * U, 1},
      {"diagonal, right of it", 0, 0, 64 * U, 64 * U, 20 * U, 10 * U, 0},
      {"falling diagonal, left of it", 0, 64 * U, 64 * U, 0, 40 * U, 40 * U, 1},
      {"falling diagonal, right of it", 0, 64 * U, 64 * U, 0, 10 * U, 10 * U, 0},
  };
  for (const auto& c : cases) {
    const TLine l(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(P_PointOnLineSide(c.x, c.y, l.line), c.side) << c.what;
  }
}

// The answer is 0 or 1 when the whole box lies on one side and -1 when the line passes through it.
// Touching is not crossing: a box whose top is at the line's height still counts as below. For the
// falling line x + y = 64, the box from 25 to 35 has corner sums of 50 and 70, one on either side,
// hence -1.
TEST_F(MapUtl, BoxOnLineSideByEachSlopeType) {
  // Takes the edges in reading order and stores them as top, bottom, left, right, the order in
  // which the box is read through the BOX indices.
  auto box = [](fixed_t left, fixed_t bottom, fixed_t right, fixed_t top) {
    return std::array<fixed_t, 4>{top, bottom, left, right};
  };
  struct {
    const char* what;
    fixed_t x1, y1, x2, y2;
    std::array<fixed_t, 4> box;
    int32_t side;
  } const cases[] = {
      {"horizontal east, box below", 0, 0, 64 * U, 0, box(0, -20 * U, 10 * U, -10 * U), 0},
      {"horizontal east, box above", 0, 0, 64 * U, 0, box(0, 10 * U, 10 * U, 20 * U), 1},
      {"horizontal east, box across", 0, 0, 64 * U, 0, box(0, -10 * U, 10 * U, 10 * U), -1},
      {"horizontal west, box above", 64 * U, 0, 0, 0, box(0, 10 * U, 10 * U, 20 * U), 0},
      {"horizontal, box top on the line", 0, 0, 64 * U, 0, box(0, -10 * U, 10 * U, 0), 0},
      {"vertical up, box west", 0, 0, 0, 64 * U, box(-20 * U, 0, -10 * U, 10 * U), 1},
      {"vertical up, box east", 0, 0, 0, 64 * U, box(10 * U, 0, 20 * U, 10 * U), 0},
      {"vertical down, box west", 0, 64 * U, 0, 0, box(-20 * U, 0, -10 * U, 10 * U), 0},
      {"vertical up, box across", 0, 0, 0, 64 * U, box(-10 * U, 0, 10 * U, 10 * U), -1},
      {"positive, box right of it", 0, 0, 64 * U, 64 * U, box(30 * U, 0, 40 * U, 10 * U), 0},
      {"positive, box left of it", 0, 0, 64 * U, 64 * U, box(0, 30 * U, 10 * U, 40 * U), 1},
      {"positive, box across", 0, 0, 64 * U, 64 * U, box(10 * U, 10 * U, 20 * U, 20 * U), -1},
      {"negative, box above", 0, 64 * U, 64 * U, 0, box(40 * U, 40 * U, 50 * U, 50 * U), 1},
      {"negative, box below", 0, 64 * U, 64 * U, 0, box(0, 0, 10 * U, 10 * U), 0},
      {"negative, box across", 0, 64 * U, 64 * U, 0, box(25 * U, 25 * U, 35 * U, 35 * U), -1},
  };
  for (const auto& c : cases) {
    const TLine l(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(P_BoxOnLineSide(c.box.data(), l.line), c.side) << c.what;
  }
}

TEST_F(MapUtl, AnUnknownSlopeTypeIsFatal) {
  TLine l(0, 0, 64 * U, 0);
  // The line is otherwise a valid horizontal one, so only the slope type, which is none of the
  // four used above, can cause the error.
  l.line.slopetype = static_cast<slopetype_t>(7);
  const fixed_t box[4] = {U, 0, 0, U};
  try {
    P_BoxOnLineSide(box, l.line);
    // Reached only if the call returns; without it a missing exception would let the test pass.
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "P_BoxOnLineSide(): wierd slopetype 7");
  }
}

// From -16000 to 17000 is 33000 units, more than 16.16 can hold, so the difference wraps to -32536
// and its sign puts the point on the wrong side. With LargeCoordinates set, the same point gives
// 0. Otherwise the side follows from comparing dy * px with dx * py, where p is the point relative
// to the start: for (7, 3) on the diagonal 7 exceeds 3, so the side is 0, and a tie gives 1.
TEST_F(MapUtl, PointOnDirLineSideWrapsOnSmallMapsAndIsExactOnLargeOnes) {
  struct {
    const char* what;
    dirline_t line;
    fixed_t x, y;
    bool large;
    int32_t side;
  } const cases[] = {
      {"33000 units east wraps: the sign shortcut says back", {-16000 * U, 0, U, U}, 17000 * U, 100 * U, false, 1},
      {"33000 units east, exact", {-16000 * U, 0, U, U}, 17000 * U, 100 * U, true, 0},
      {"vertical up, west", {0, 0, 0, U}, -U, 5 * U, false, 1},
      {"vertical up, east", {0, 0, 0, U}, U, 5 * U, false, 0},
      {"vertical down, west", {0, 0, 0, -U}, -U, 5 * U, true, 0},
      {"horizontal east, north", {0, 0, U, 0}, 5 * U, U, false, 1},
      {"horizontal west, north", {0, 0, -U, 0}, 5 * U, U, true, 0},
      {"on the diagonal: back", {0, 0, U, U}, 7 * U, 7 * U, false, 1},
      {"on the diagonal, exact: back", {0, 0, U, U}, 7 * U, 7 * U, true, 1},
      {"left of the diagonal", {0, 0, U, U}, 3 * U, 7 * U, false, 1},
      {"right of the diagonal", {0, 0, U, U}, 7 * U, 3 * U, false, 0},
      {"right of the diagonal, exact", {0, 0, U, U}, 7 * U, 3 * U, true, 0},
      {"signs decide: behind the start on the left", {0, 0, U, U}, -7 * U, 3 * U, false, 1},
      {"signs decide, exact", {0, 0, U, U}, -7 * U, 3 * U, true, 1},
      {"south-west going line, right of it", {0, 0, -2 * U, -U}, -4 * U, 0, false, 0},
      {"south-west going line, left of it", {0, 0, -2 * U, -U}, -4 * U, -4 * U, false, 1},
  };
  for (const auto& c : cases) {
    LargeCoordinates = c.large;
    EXPECT_EQ(P_PointOnDirLineSide(c.x, c.y, c.line), c.side) << c.what;
  }
}

// The four expected values all differ, so swapped axes or a position taken for a delta would show.
TEST_F(MapUtl, MakeDirLineTakesTheFirstVertexAndTheDelta) {
  const TLine l(3 * U, -5 * U, -7 * U, 11 * U);
  const dirline_t d = P_MakeDirLine(l.line);
  EXPECT_EQ(d.x, 3 * U);
  EXPECT_EQ(d.y, -5 * U);
  EXPECT_EQ(d.dx, -10 * U);
  EXPECT_EQ(d.dy, 16 * U);
}

// The fraction is measured along the first line, with U for its full length: a wall at 64 on a
// trace of 256 gives U / 4. It is not clamped, so crossings behind the start are negative and
// those beyond the end exceed U. Parallel lines give 0, the same value as a crossing at the start,
// so a caller cannot tell the two apart by the result.
TEST_F(MapUtl, CrossFractionAlongTheTrace) {
  struct {
    const char* what;
    dirline_t trace, other;
    fixed_t fraction;
  } const cases[] = {
      {"a wall a quarter of the way", {0, 0, 256 * U, 0}, {64 * U, -32 * U, 0, 64 * U}, U / 4},
      {"the wall the other way round", {0, 0, 256 * U, 0}, {64 * U, 32 * U, 0, -64 * U}, U / 4},
      {"at the start", {0, 0, 256 * U, 0}, {0, -32 * U, 0, 64 * U}, 0},
      {"behind the start", {0, 0, 256 * U, 0}, {-128 * U, -32 * U, 0, 64 * U}, -U / 2},
      {"beyond the end", {0, 0, 256 * U, 0}, {512 * U, -32 * U, 0, 64 * U}, 2 * U},
      {"parallel", {0, 0, 256 * U, 0}, {0, 32 * U, 64 * U, 0}, 0},
      {"a diagonal trace halfway", {0, 0, 128 * U, 128 * U}, {0, 128 * U, 128 * U, -128 * U}, U / 2},
  };
  for (const auto& c : cases) EXPECT_EQ(P_TraceCrossFraction(c.trace, c.other), c.fraction) << c.what;
}

}  // namespace
