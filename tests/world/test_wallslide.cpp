// The wall slide of a blocked player: the blocking line traced from the box
// corners, the move up to it, the turn along it, and the step along one axis
// when nothing else works.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/m_fixed.h"
#include "mobj_fixture.h"
#include "two_rooms.h"
#include "world/p_level.h"
#include "world/p_pathtrace.h"
#include "world/p_wallslide.h"

namespace {

class WallSlide : public TMobjTest {
 protected:
  // A 256-unit room walled clockwise: it lies in front of its walls, the
  // east wall (line 2) runs south at x = 256.
  TMapBuilder Map() override {
    TMapBuilder map;
    map.AddPolygon({{0, 0}, {0, 256}, {256, 256}, {256, 0}});
    return map;
  }
  void SetUp() override {
    TMobjTest::SetUp();
    P_InitTraceHits();
    type = NewType("Ship");
  }
  // Ties the object to player 0 in both directions and gives it the momentum that the slide will
  // split up.
  mobj_t* Ship(fixed_t x, fixed_t y, fixed_t momx, fixed_t momy) {
    mobj_t* mo = Spawn(type, ONFLOORZ, x, y);
    players[0].mo = mo;
    mo->player = &players[0];
    mo->momx = momx;
    mo->momy = momy;
    return mo;
  }
  int32_t type = 0;
};

TEST_F(WallSlide, AnythingButALineIsFatal) {
  mobj_t* mo = Spawn(type);
  // The traverse function is handed only the hit, so the sliding object reaches it through this
  // global.
  SlideMobj = mo;
  tracehit_t hit{};
  hit.isline = 0;
  hit.mobj = mo;
  EXPECT_EQ(FatalText([&] { PTR_SlideTraverse(&hit); }), "PTR_SlideTraverse(): not a line?");
}

TEST_F(WallSlide, HalfwayToTheWallMovesShortOfItThenAlong) {
  mobj_t* mo = Ship(226 * U, 128 * U, 20 * U, 20 * U);  // box edge 10 units from the wall
  P_SlideAlongWall(mo);
  // The box edge starts at x 246, so 10 of the 20 units are free, a fraction of 0x8000. The part
  // of the move left over is one half as well.
  EXPECT_EQ(BestSlideFraction, 0x8000);
  EXPECT_EQ(BestSlideLine, &Lines[2]);
  // 0x7800 is the hit fraction less 0x800: 9.375 of the 20 units, which leaves the box edge 0.625
  // short of the wall. The part turned along the wall is still counted from 0x8000, not from
  // 0x7800, hence exactly 10 units more in y.
  const fixed_t approach = FixedMulFloor(20 * U, 0x7800);
  EXPECT_EQ(mo->x, 226 * U + approach);
  EXPECT_EQ(mo->y, 128 * U + approach + 10 * U) << "then half the momentum along the wall";
  EXPECT_EQ(mo->momx, 0);
  EXPECT_EQ(mo->momy, 10 * U);
}

TEST_F(WallSlide, StairStepsWhenNoWallIsInTheWay) {
  const int32_t block = NewType("Block");
  mobjinfo[block].Flags = MF_SOLID;
  struct Case {
    bool blocked_north;
    fixed_t wantx, wanty;
  };
  for (const Case c : {Case{false, 128 * U, 138 * U}, Case{true, 138 * U, 128 * U}}) {
    SCOPED_TRACE(c.blocked_north);
    // With a radius of 20 each, centres 42 apart in y leave a gap of 2 units. The 10-unit step
    // north is blocked, while the step east keeps that distance and is free.
    mobj_t* other = c.blocked_north ? Spawn(block, ONFLOORZ, 128 * U, 170 * U) : nullptr;
    mobj_t* mo = Ship(128 * U, 128 * U, 10 * U, 10 * U);
    P_SlideAlongWall(mo);
    // 0x10001 is just above a full move of 0x10000 and means that no line was hit. The step north
    // is preferred and the step east is the fallback; even in the empty room the object does not
    // move diagonally.
    EXPECT_EQ(BestSlideFraction, 0x10001);
    EXPECT_EQ(mo->x, c.wantx);
    EXPECT_EQ(mo->y, c.wanty);
    EXPECT_EQ(mo->momx, 10 * U) << "momentum untouched";
    // Both objects go, so that neither stands in the way of a later case.
    A_RemoveSelf(mo, nullptr, nullptr);
    if (other) A_RemoveSelf(other, nullptr, nullptr);
  }
}

TEST_F(WallSlide, TurnAlongTheLine) {
  vertex_t a{0, 0, 0}, b{64 * U, 64 * U, 0}, c{64 * U, 0, 0};
  line_t diagonal{};
  diagonal.Vertex1 = &a;
  diagonal.Vertex2 = &b;
  diagonal.dx = diagonal.dy = 64 * U;
  diagonal.slopetype = ST_POSITIVE;
  line_t flat = diagonal;
  flat.Vertex2 = &c;
  flat.dy = 0;
  flat.slopetype = ST_HORIZONTAL;
  line_t upright = diagonal;
  upright.dx = 0;
  upright.slopetype = ST_VERTICAL;
  struct Case {
    const char* what;
    const line_t* line;
    fixed_t x, y, movex, movey, wantx, wanty;
  };
  // On the diagonal only the part along the line survives: 10 * cos 45 is about 7.07, which splits
  // into 5 on each axis. The line runs north-east, so (10, 0) lies in front of it and (0, 10)
  // behind.
  const Case cases[] = {
      {"horizontal zeroes y", &flat, 10 * U, 10 * U, 3 * U, 4 * U, 3 * U, 0},
      {"vertical zeroes x", &upright, 10 * U, 10 * U, 3 * U, 4 * U, 0, 4 * U},
      {"front side, moving north", &diagonal, 10 * U, 0, 0, 10 * U, 5 * U, 5 * U},
      {"back side, moving east", &diagonal, 0, 10 * U, 10 * U, 0, 5 * U, 5 * U},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    mobj_t mo{};
    mo.x = k.x;
    mo.y = k.y;
    SlideMobj = &mo;
    // These globals are both input and output: the turn replaces the move with its part along the
    // line, so they must be set again for each case.
    SlideMoveX = k.movex;
    SlideMoveY = k.movey;
    P_TurnSlideAlongLine(k.line);
    EXPECT_LE(std::abs(SlideMoveX - k.wantx), 512) << "the tables resolve about 1/256 unit";
    EXPECT_LE(std::abs(SlideMoveY - k.wanty), 512);
  }
}

class SlideThroughOpening : public TMobjTest {
 protected:
  TMapBuilder Map() override { return TwoRoomsWithNode(); }
};

// The traverse function answers true to let the trace go on and leaves the best slide alone; false
// means blocked, with the hit's fraction recorded.
TEST_F(SlideThroughOpening, RoomAndALowStepPass) {
  const int32_t type = NewType("Tall");
  mobjinfo[type].Height = 56 * U;
  line_t* shared = &Lines[TWO_ROOMS_SHARED_LINE];
  struct Case {
    const char* what;
    fixed_t z, backfloor, backceiling;
    bool passes;
  };
  // The object is 56 high and the front room's floor is at 0. In the last case the gap of 70 would
  // hold it, but from z 20 only 50 units remain below the ceiling.
  const Case cases[] = {
      {"a 24-unit step", 0, 24 * U, 128 * U, true},
      {"25 units", 0, 25 * U, 128 * U, false},
      {"24 above the object's z", 10 * U, 34 * U, 128 * U, true},
      {"gap lower than the object", 0, 0, 55 * U, false},
      {"room but the top too low for its z", 20 * U, 0, 70 * U, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sectors[1].FloorHeight = c.backfloor;
    Sectors[1].CeilingHeight = c.backceiling;
    mobj_t* mo = Spawn(type, c.z, 240 * U, 128 * U);
    SlideMobj = mo;
    // Starts above a full move, so that the fraction of a blocking hit counts as nearer and
    // replaces it.
    BestSlideFraction = 0x10001;
    Trace = {240 * U, 128 * U, 32 * U, 0};
    tracehit_t hit{};
    hit.fraction = 0x4000;
    hit.isline = 1;
    hit.line = shared;
    EXPECT_EQ(PTR_SlideTraverse(&hit), c.passes);
    EXPECT_EQ(BestSlideFraction, c.passes ? 0x10001 : 0x4000);
    A_RemoveSelf(mo, nullptr, nullptr);
  }

  // A one-sided wall is passed only from behind.
  mobj_t* mo = Spawn(type, ONFLOORZ, 128 * U, 128 * U);
  SlideMobj = mo;
  tracehit_t hit{};
  hit.fraction = 0x2000;
  hit.isline = 1;
  hit.line = &Lines[0];
  BestSlideFraction = 0x10001;
  EXPECT_FALSE(PTR_SlideTraverse(&hit)) << "the rooms lie in front of their walls";
  mo->y = -10 * U;
  EXPECT_TRUE(PTR_SlideTraverse(&hit));
}

}  // namespace
