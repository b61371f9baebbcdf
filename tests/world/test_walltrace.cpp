// Traces that stop at the first one-sided wall, and objects rebounding off
// walls.
#include <gtest/gtest.h>

#include "mobj_fixture.h"
#include "room_grid.h"
#include "two_rooms.h"
#include "world/tz_walls.h"

namespace {

// Three 128-unit rooms in a row, each walled on its own, 0..128 high.
class WallTrace : public TMobjTest {
 protected:
  TMapBuilder Map() override { return RoomGrid(3, 1, 128); }

  struct end_t {
    fixed_t x, y, z;
  };
  static end_t Trace(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, fixed_t z2) {
    end_t e{x2, y2, z2};
    TZ_TraceToSolidWall(x1, y1, 0, e.x, e.y, e.z);
    return e;
  }
};

TEST_F(WallTrace, EndsAtTheNearestCrossingWithZClamped) {
  const struct {
    const char* what;
    fixed_t x1, y1, x2, y2, z2;
    fixed_t x, y, z;
  } cases[] = {
      {"over two walls", 64 * U, 64 * U, 320 * U, 64 * U, 500 * U, 128 * U, 64 * U, 128 * U},
      {"backwards", 320 * U, 32 * U, 64 * U, 32 * U, 40 * U, 256 * U, 32 * U, 40 * U},
      {"halfway along a diagonal", 64 * U, 64 * U, 192 * U, 96 * U, -8 * U, 128 * U, 80 * U, 0},
      {"over none", 20 * U, 20 * U, 100 * U, 100 * U, -50 * U, 100 * U, 100 * U, 0},
      {"over none, above", 20 * U, 20 * U, 100 * U, 100 * U, 300 * U, 100 * U, 100 * U, 128 * U},
      {"along a wall's line", 20 * U, 0, 100 * U, 0, 64 * U, 100 * U, 0, 64 * U},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const end_t e = Trace(c.x1, c.y1, c.x2, c.y2, c.z2);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.z, c.z);
  }
}

// A large room with one extra one-sided line across it for each case, 300
// units apart.
constexpr int16_t INSIDE_LINES[][4] = {
    {100, 20, 160, 90},   // both ends below the trace's line
    {100, 150, 160, 90},  // crosses y = x at 125
    {100, 100, 100, 0},   // an end on the trace's line
};

class WallTraceInside : public TMobjTest {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map = Square(1024);
    for (int32_t i = 0; i < 3; i++) {
      const auto off = static_cast<int16_t>(300 * i);
      const int16_t* l = INSIDE_LINES[i];
      const auto a = static_cast<uint16_t>(map.AddVertex(static_cast<int16_t>(l[0] + off), l[1]));
      const auto b = static_cast<uint16_t>(map.AddVertex(static_cast<int16_t>(l[2] + off), l[3]));
      map.AddWall(a, b, 0);
    }
    return map;
  }
};

TEST_F(WallTraceInside, OnlyAWallWhoseEndsStraddleTheTraceStopsIt) {
  const fixed_t ends[] = {200 * U, 125 * U, 200 * U};
  for (int32_t i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    const fixed_t off = 300 * i * U;
    fixed_t x = 200 * U + off, y = 200 * U, z = 64 * U;
    TZ_TraceToSolidWall(50 * U + off, 50 * U, 0, x, y, z);
    EXPECT_EQ(x, ends[i] + off);
    EXPECT_EQ(y, ends[i]);
  }
}

class TwoSidedTrace : public TMobjTest {
 protected:
  TMapBuilder Map() override { return TwoRoomsWithNode(); }
};

TEST_F(TwoSidedTrace, TwoSidedLinesLetItPass) {
  fixed_t x = 384 * U, y = 128 * U, z = 64 * U;
  TZ_TraceToSolidWall(128 * U, 128 * U, 0, x, y, z);
  EXPECT_EQ(x, 384 * U);
  EXPECT_EQ(y, 128 * U);
}

class WallBounce : public TMobjTest {};

TEST_F(WallBounce, MomentumMirrorsAlongTheLineAndTheObjectMoves) {
  // Line 0 runs east along y = 0.
  mobj_t* mo = Spawn(NewType(), ONFLOORZ, 128 * U, 40 * U);
  mo->momx = 8 * U;
  mo->momy = -8 * U;
  EXPECT_TRUE(TZ_BounceOffWall(mo, &Lines[0]));
  EXPECT_EQ(mo->momx, 8 * U);
  EXPECT_EQ(mo->momy, 8 * U);
  EXPECT_EQ(mo->angle, 0x1FFFFFFFu);
  EXPECT_EQ(mo->x, 136 * U);
  EXPECT_EQ(mo->y, 48 * U);
  // A glancing move into line 1 (x = 256, north): x turns round only.
  mo->momx = 6 * U;
  mo->momy = 2 * U;
  P_TryMoveMobj(mo, 230 * U, 128 * U);
  EXPECT_TRUE(TZ_BounceOffWall(mo, &Lines[1]));
  EXPECT_EQ(mo->momx, -6 * U);
  EXPECT_EQ(mo->momy, 2 * U);
}

TEST_F(WallBounce, MovingAwayKeepsTheMomentumAndABlockedMoveAnswersFalse) {
  mobj_t* mo = Spawn(NewType(), ONFLOORZ, 128 * U, 230 * U);
  mo->momx = 0;
  mo->momy = 10 * U;  // away from line 0, into the north wall
  EXPECT_FALSE(TZ_BounceOffWall(mo, &Lines[0]));
  EXPECT_EQ(mo->momy, 10 * U);
  EXPECT_EQ(mo->y, 230 * U);
}

}  // namespace
