// Tracing paths through the blockmap: what is collected, in which order it
// is visited, the early out, the boundary nudge and the cell limit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "two_rooms.h"
#include "world/p_level.h"
#include "world/p_maplink.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/p_sectornodes.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// Equality compares the fraction exactly, so whole lists of visits can be checked against
// fixed-point values worked out by hand.
struct TVisit {
  bool isline;
  const void* what;
  fixed_t fraction;
  bool operator==(const TVisit&) const = default;
};

// The visitor gets nothing but the hit, so its results go through this list. SetUp empties it for
// each test, and a test that traces more than once must clear it in between, or the visits pile
// up.
std::vector<TVisit> visits;
// Zero sets no limit. Otherwise Record returns false on the visit that brings the list to this
// size.
size_t stopafter = 0;

bool Record(tracehit_t* hit) {
  // The cast gives both arms of the conditional a common pointer type, since a line and an object
  // pointer have none of their own.
  visits.push_back({hit->isline != 0, hit->isline ? static_cast<const void*>(hit->line) : hit->mobj, hit->fraction});
  // The hit is stored before the answer is worked out, so the stopping hit is in the list too:
  // with a limit of 2 the first visit gives 1 < 2 and goes on, the second 2 < 2 and stops.
  return stopafter == 0 || visits.size() < stopafter;
}

class PathTrace : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    P_InitSectorNodes();
    visits.clear();
    stopafter = 0;
  }
  void TearDown() override {
    P_InitSectorNodes();
    TWorldTest::TearDown();
  }

  // A map must be loaded before Spawn is used, because objects are linked into the blockmap of the
  // current level.
  void LoadRooms() {
    LoadGeometry(TwoRoomsWithNode());
    P_InitTraceHits();
  }

  static mobj_t* Spawn(int32_t x, int32_t y, int32_t radius = 16) {
    auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
    // The zeroed object has no flags or links left from older memory. Position and radius are
    // filled in before the link, which files the object by its coordinates.
    std::memset(mo, 0, sizeof(*mo));
    mo->x = x * U;
    mo->y = y * U;
    mo->radius = radius * U;
    P_LinkMobjToMap(mo);
    return mo;
  }

  // Takes whole map units. The products must fit 32 bits, so coordinates stay within about 32767
  // either way.
  static bool TraceUnits(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t flags) {
    return P_TracePath(x1 * U, y1 * U, x2 * U, y2 * U, flags, Record);
  }
};

// The path is 384 units long from x = 64. The near object is 96 along it (1/4), the shared line at
// x = 256 is 192 along (1/2) and the far object 288 along (3/4).
TEST_F(PathTrace, LinesAndObjectsAreVisitedByDistanceAlongThePath) {
  LoadRooms();
  mobj_t* near = Spawn(160, 64);
  mobj_t* far = Spawn(352, 64);
  // With radius 16 it covers y 184 to 216, while the path runs at y = 64.
  Spawn(160, 200);  // beside the path
  EXPECT_TRUE(TraceUnits(64, 64, 448, 64, PT_ADDLINES | PT_ADDTHINGS));
  const line_t* shared = &Lines[TWO_ROOMS_SHARED_LINE];
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].what, near);
  EXPECT_EQ(visits[1], (TVisit{true, shared, U / 2}));
  EXPECT_EQ(visits[2].what, far);
  EXPECT_EQ(visits[0].fraction, U / 4);
  EXPECT_EQ(visits[2].fraction, 3 * U / 4);

  visits.clear();
  EXPECT_TRUE(TraceUnits(64, 64, 448, 64, PT_ADDLINES));
  EXPECT_EQ(visits, (std::vector<TVisit>{{true, shared, U / 2}}));
  visits.clear();
  EXPECT_TRUE(TraceUnits(64, 64, 448, 64, PT_ADDTHINGS));
  EXPECT_EQ(visits.size(), 2u);
  // The way back meets them the other way round.
  visits.clear();
  EXPECT_TRUE(TraceUnits(448, 64, 64, 64, PT_ADDLINES | PT_ADDTHINGS));
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].what, far);
  EXPECT_EQ(visits[2].what, near);
}

// All three hits have the fraction 1/2, so only the order of collection can separate them; the
// objects come in the order they were linked.
TEST_F(PathTrace, EqualFractionsGoInCollectionOrderLinesOfACellBeforeItsObjects) {
  LoadRooms();
  // Centred on the shared line, its diagonal crosses the path where the line does.
  mobj_t* first = Spawn(256, 64);
  mobj_t* second = Spawn(256, 64);
  EXPECT_TRUE(TraceUnits(64, 64, 448, 64, PT_ADDLINES | PT_ADDTHINGS));
  const std::vector<TVisit> expected{
      {true, &Lines[TWO_ROOMS_SHARED_LINE], U / 2}, {false, first, U / 2}, {false, second, U / 2}};
  EXPECT_EQ(visits, expected);
}

TEST_F(PathTrace, EarlyOutStopsAtAOneSidedLineBeforeTheEnd) {
  LoadRooms();
  // The east wall at x = 512 lies before the end of the path.
  EXPECT_FALSE(TraceUnits(64, 64, 600, 64, PT_ADDLINES | PT_EARLYOUT));
  EXPECT_TRUE(visits.empty());
  EXPECT_TRUE(TraceUnits(64, 64, 600, 64, PT_ADDLINES));
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[1].what, &Lines[2]);
  // Hits in the last cell beyond the end are collected but not visited.
  visits.clear();
  mobj_t* beyond = Spawn(352, 64);
  // The path ends at x = 300, inside the cell from 256 to 383 that also holds the object at 352.
  // That object's fraction is 288/236, above one, while the shared line's is 192/236.
  EXPECT_TRUE(TraceUnits(64, 64, 300, 64, PT_ADDLINES | PT_ADDTHINGS | PT_EARLYOUT));
  EXPECT_EQ(visits, (std::vector<TVisit>{{true, &Lines[TWO_ROOMS_SHARED_LINE], FixedDiv(192 * U, 236 * U)}}));
  ASSERT_EQ(P_TraceHitCount(), 2);
  EXPECT_EQ(P_TraceHits()[1].mobj, beyond);
  EXPECT_GT(P_TraceHits()[1].fraction, U);
  P_UnlinkMobjFromMap(beyond);
  // A two-sided line does not stop the early out.
  visits.clear();
  EXPECT_TRUE(TraceUnits(64, 64, 448, 64, PT_ADDLINES | PT_EARLYOUT));
  EXPECT_EQ(visits.size(), 1u);
}

TEST_F(PathTrace, TheVisitorStoppingEndsTheTraceWithFalse) {
  LoadRooms();
  Spawn(160, 64);
  Spawn(352, 64);
  // Three hits are collected, but the object at 3/4 is never offered.
  stopafter = 2;
  EXPECT_FALSE(TraceUnits(64, 64, 448, 64, PT_ADDLINES | PT_ADDTHINGS));
  EXPECT_EQ(visits.size(), 2u);
}

// Cells are 128 units wide from the map's corner at 0, 0. Each axis is nudged by itself: (256, 0)
// lies on a boundary in both and moves to (257, 1), while (127, 129) stays.
TEST_F(PathTrace, AStartOnACellBoundaryMovesOneUnitAlong) {
  LoadRooms();
  struct {
    int32_t x1, y1;
    fixed_t x, y;
  } const cases[] = {
      {128, 64, 129 * U, 64 * U},
      {100, 128, 100 * U, 129 * U},
      {256, 0, 257 * U, U},
      {127, 129, 127 * U, 129 * U},
  };
  for (const auto& c : cases) {
    TraceUnits(c.x1, c.y1, 400, 100, PT_ADDLINES);
    EXPECT_EQ(Trace.x, c.x) << c.x1 << ", " << c.y1;
    EXPECT_EQ(Trace.y, c.y) << c.x1 << ", " << c.y1;
    // The end point keeps its place, so the trace vector is measured from the moved start and
    // comes out shorter.
    EXPECT_EQ(Trace.dx, 400 * U - c.x);
    EXPECT_EQ(Trace.dy, 100 * U - c.y);
  }
  // A fractional offset from the boundary is no boundary.
  P_TracePath(128 * U + 1, 64 * U, 400 * U, 64 * U, PT_ADDLINES, Record);
  EXPECT_EQ(Trace.x, 128 * U + 1);
}

TEST_F(PathTrace, AtMostSixtyFourCellsAreCollected) {
  // One sector 9000 units long: 71 cells in a row.
  TMapBuilder map;
  map.AddPolygon({{0, 0}, {0, 128}, {9000, 128}, {9000, 0}});
  LoadGeometry(map);
  P_InitTraceHits();
  // Counting from cell 0, where the path starts, cell 63 is the sixty-fourth and last to be
  // collected. Objects in cells 64 and 70 are missed although the path reaches them, and the trace
  // still returns true.
  mobj_t* lastcell = Spawn(63 * 128 + 64, 64);
  Spawn(64 * 128 + 64, 64);
  Spawn(70 * 128 + 64, 64);
  EXPECT_TRUE(TraceUnits(10, 64, 8990, 64, PT_ADDTHINGS));
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].what, lastcell);
}

TEST_F(PathTrace, TheHitArrayGrowsPastItsFirst128Entries) {
  LoadRooms();
  std::vector<mobj_t*> mobjs;
  // Two objects share each x from 20 to 119, all in the first cell. The pairs tie, so the order
  // below is checked with "less or equal", and the first two visits must keep their link order.
  for (int32_t i = 0; i < 200; i++) mobjs.push_back(Spawn(20 + i / 2, 64, 4));
  EXPECT_TRUE(TraceUnits(10, 64, 240, 64, PT_ADDTHINGS));
  ASSERT_EQ(visits.size(), 200u);
  for (size_t i = 1; i < visits.size(); i++) EXPECT_LE(visits[i - 1].fraction, visits[i].fraction) << i;
  EXPECT_EQ(visits[0].what, mobjs[0]);
  EXPECT_EQ(visits[1].what, mobjs[1]);
}

TEST_F(PathTrace, VisitingAgainOnlyOffersWhatIsAtOrBelowTheMaximum) {
  LoadRooms();
  Spawn(160, 64);
  Spawn(352, 64);
  TraceUnits(64, 64, 448, 64, 0);  // collects nothing
  EXPECT_TRUE(visits.empty());
  EXPECT_EQ(P_TraceHitCount(), 0);
  TraceUnits(64, 64, 448, 64, PT_ADDTHINGS | PT_ADDLINES);
  visits.clear();
  // Every hit was marked visited by the trace itself.
  EXPECT_TRUE(P_VisitTraceHits(Record, INT32_MAX - 1));
  EXPECT_TRUE(visits.empty());
}

}  // namespace

namespace {

// The object's offset from the west edge is 59300 units, while a signed 16.16 number ends just
// below 32768. A 32-bit subtraction would wrap and pick a wrong cell; the right one is 59300 / 128
// = 463.
TEST_F(PathTrace, OffsetsBeyondThirtyTwoBitsFindTheirCellsOnALargeMap) {
  // 60000 units wide: offsets from the origin pass 2^31 in 16.16.
  TMapBuilder map;
  map.AddPolygon({{-30000, 0}, {-30000, 128}, {30000, 128}, {30000, 0}});
  LoadGeometry(map);
  ASSERT_TRUE(LargeCoordinates);
  P_InitTraceHits();
  mobj_t* east = Spawn(29300, 64);
  EXPECT_EQ(east->blockcell, (29300 + 30000) / 128);
  EXPECT_TRUE(TraceUnits(29000, 64, 29500, 64, PT_ADDTHINGS));
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].what, east);
  EXPECT_EQ(visits[0].fraction, FixedDiv(300 * U, 500 * U));
}

}  // namespace
