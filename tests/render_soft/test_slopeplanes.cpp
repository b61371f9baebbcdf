// Sloped floors and ceilings: clipper points and the view quad, the records
// of a frame, the projection of outline points, and the spans a record
// gives: where runs close, their steps, light and depth records.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/r_clipper.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_planespans.h"
#include "render_soft/r_slopeoutline.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"
#include "wall_fixture.h"
#include "wall_maps.h"
#include "world/p_level.h"
#include "world/r_matrix.h"

namespace {

// The rounding's indefinite value (NaN, out of range) is the farthest depth.
TEST(SlopeDepths, AreMagnitudesHeldAtTheLargest) {
  const struct {
    int64_t rounded;
    int32_t depth;
  } cases[] = {{0, 0},          {-5, 5}, {123456, 123456}, {INT32_MAX, INT32_MAX}, {-int64_t{INT32_MAX}, INT32_MAX},
               {int64_t{1} << 40, INT32_MAX}, {-(int64_t{1} << 40), INT32_MAX}, {INT64_MIN, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(R_SlopeDepthMagnitude(c.rounded), c.depth) << c.rounded;
  EXPECT_EQ(R_SlopeDepthMagnitude(M_RoundExtended(std::numeric_limits<long double>::quiet_NaN())), INT32_MAX);
}

class SlopePlanes : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    Load(RoomWithPillar());
    SetView(320, 200);
    SetViewPoint(0, 0, 0);
  }
  void TearDown() override {
    R_ClearSlopePlanes();
    R_FreeSlopeData();
    TWallFrameTest::TearDown();
  }
  static void SetViewPoint(int32_t x, int32_t y, angle_t angle) {
    viewx = x << 16;
    viewy = y << 16;
    viewz = 0;
    viewangle = angle;
    R_SetViewTrigonometry();
  }
};

TEST_F(SlopePlanes, ClipperPointsAreEighthsOfAUnitFromTheViewTowardZero) {
  const struct {
    fixed_t x, y;
    clipperpoint_t point;
  } cases[] = {{100 << 16, 0, {800, 0}}, {-(1 << 16), 0, {-8, 0}}, {-8191, 8191, {0, 0}},
               {0, -8192, {0, -1}}, {INT32_MAX, INT32_MIN, {262143, -262144}}};
  for (const auto& c : cases) EXPECT_EQ(R_ClipperPointXY(c.x, c.y), c.point) << c.x << ", " << c.y;
  SetViewPoint(10, 0, 0);
  EXPECT_EQ(R_ClipperPointXY(110 << 16, 0), (clipperpoint_t{800, 0}));
}

// The quad of a 90-degree view facing east, wherever the view stands: far
// out at the map's edge its far points would overflow 16.16.
TEST_F(SlopePlanes, TheViewQuadReachesFromFourToSixteenThousandUnitsAhead) {
  ASSERT_EQ(fovangle, 2048);
  const std::array<clipperpoint_t, 4> expected = {
      clipperpoint_t{22, 22}, clipperpoint_t{22, -22}, clipperpoint_t{92681, -92681}, clipperpoint_t{92681, 92681}};
  for (const int32_t x : {0, -20000, 32767}) {
    SetViewPoint(x, 1000, 0);
    EXPECT_EQ(R_ViewQuad(), expected) << x;
  }
  // A square ahead is cut to one polygon; one behind leaves none.
  SetViewPoint(0, 0, 0);
  std::vector<clipperpoint_t> polygon;
  const std::vector<clipperpoint_t> ahead = {{800, -80}, {1600, -80}, {1600, 80}, {800, 80}};
  ASSERT_TRUE(R_ClipOutline(ahead, R_ViewQuad(), polygon));
  EXPECT_EQ(polygon.size(), 4u);
  const std::vector<clipperpoint_t> behind = {{-1600, -80}, {-800, -80}, {-800, 80}, {-1600, 80}};
  EXPECT_FALSE(R_ClipOutline(behind, R_ViewQuad(), polygon));
  EXPECT_TRUE(polygon.empty());
}

// A point 64 units ahead and 32 below the eye, at 320 x 200 (projection
// and projectiony 160).
TEST_F(SlopePlanes, APointAheadProjectsOntoTheCentreColumn) {
  ASSERT_EQ(projection, 160 << 16);
  ASSERT_EQ(projectiony, 160 << 16);
  const slopepoint_t p = R_ProjectSlopePoint(64.0 * 65536, 0, -32.0 * 65536);
  EXPECT_FLOAT_EQ(p.column, 160.0f);
  EXPECT_FLOAT_EQ(p.row, 180.0f);
  EXPECT_FLOAT_EQ(p.scale, 160.0f * 65536 / 64);
}

TEST_F(SlopePlanes, ASectorHasOneRecordASideEachFrame) {
  slopeplane_t* floor = R_FindOrNewSlopePlane(2, true);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->toprow, 200);
  EXPECT_EQ(floor->bottomrow, -1);
  for (int32_t y = 0; y < 200; y++) {
    ASSERT_EQ(floor->leftcolumn[y], 32767);
    ASSERT_EQ(floor->rightcolumn[y], -32768);
  }
  EXPECT_EQ(R_FindOrNewSlopePlane(2, true), floor);
  EXPECT_EQ(R_FindSlopePlane(2, true), floor);
  EXPECT_EQ(R_FindSlopePlane(2, false), nullptr);
  EXPECT_NE(R_FindOrNewSlopePlane(2, false), floor);
  // The next frame's first record takes the pool position: the sector's slot
  // names a record of another sector then.
  R_ClearSlopePlanes();
  EXPECT_EQ(R_FindSlopePlane(2, true), nullptr);
  EXPECT_EQ(R_FindOrNewSlopePlane(1, true), floor);
  EXPECT_EQ(R_FindSlopePlane(2, true), nullptr);
}

TEST_F(SlopePlanes, ThePoolRunsOutAtSixtyFiveThousandFiveHundredAndThirtySixRecords) {
  std::vector<sector_t> many(MAXSLOPEPLANES + 1);
  for (size_t i = 0; i < many.size(); i++) many[i].index = static_cast<int32_t>(i);
  sector_t* saved = Sectors;
  const int32_t savedcount = NumSectors;
  Sectors = many.data();
  NumSectors = static_cast<int32_t>(many.size());
  for (int32_t i = 0; i < MAXSLOPEPLANES; i++) ASSERT_NE(R_FindOrNewSlopePlane(i, true), nullptr) << i;
  EXPECT_EQ(R_FindOrNewSlopePlane(MAXSLOPEPLANES, true), nullptr);
  EXPECT_EQ(SlopePlaneHighWater, MAXSLOPEPLANES - 1);
  R_ClearSlopePlanes();
  Sectors = saved;
  NumSectors = savedcount;
}

// Seg midpoints join the outline on maps within 4096 units of the origin.
TEST_F(SlopePlanes, SmallMapsAddTheSegMiddlesToTheOutline) {
  const subsector_t& room = Subsectors[0];
  const struct {
    fixed_t largest;
    size_t points;
  } cases[] = {{4096 << 16, 2 * static_cast<size_t>(room.numlines)},
               {(4097 << 16) - 1, 2 * static_cast<size_t>(room.numlines)},
               {4097 << 16, static_cast<size_t>(room.numlines)}};
  const fixed_t saved = MatrixEndX;
  for (const auto& c : cases) {
    MatrixEndX = c.largest;
    EXPECT_EQ(R_SlopeOutline(room).size(), c.points) << c.largest;
  }
  MatrixEndX = saved;
  const seg_t& seg = Segs[room.firstline];
  EXPECT_EQ(R_SlopeOutline(room)[1],
            R_ClipperPointXY((seg.Vertex1->x + seg.Vertex2->x) / 2, (seg.Vertex1->y + seg.Vertex2->y) / 2));
}

// The step (sector 2) lies wholly behind a view facing west from x 100.
TEST_F(SlopePlanes, ASubsectorBehindTheViewAddsNothing) {
  SetViewPoint(100, 0, ANG180);
  EXPECT_EQ(R_SlopePlaneForSubsector(&Subsectors[1], true), nullptr);
  // Facing east it is in view.
  SetViewPoint(100, 0, 0);
  slopeplane_t* r = R_SlopePlaneForSubsector(&Subsectors[1], true);
  ASSERT_NE(r, nullptr);
  EXPECT_LE(r->toprow, r->bottomrow);
  SetViewPoint(100, 0, ANG180);
  EXPECT_EQ(R_SlopePlaneForSubsector(&Subsectors[1], true), r);
}

// The record does not depend on where the clipper starts the polygon.
TEST_F(SlopePlanes, TheRecordIsTheSameWhereverTheOutlineStarts) {
  SetViewPoint(100, 0, 0);
  std::vector<clipperpoint_t> polygon;
  ASSERT_TRUE(R_ClipOutline(R_SlopeOutline(Subsectors[1]), R_ViewQuad(), polygon));
  ASSERT_GE(polygon.size(), 3u);
  auto scan = [](const std::vector<clipperpoint_t>& outline, int32_t sector) {
    slopeplane_t* r = R_FindOrNewSlopePlane(sector, true);
    R_ScanSlopeOutline(R_ProjectSlopeOutline(outline, Sectors[2], true), *r);
    return r;
  };
  const slopeplane_t* first = scan(polygon, 0);
  for (size_t turn = 1; turn < polygon.size(); turn++) {
    std::vector<clipperpoint_t> turned(polygon.begin() + static_cast<std::ptrdiff_t>(turn), polygon.end());
    turned.insert(turned.end(), polygon.begin(), polygon.begin() + static_cast<std::ptrdiff_t>(turn));
    R_ClearSlopePlanes();
    first = scan(polygon, 0);
    const slopeplane_t* other = scan(turned, 1);
    ASSERT_LE(first->toprow, first->bottomrow);
    EXPECT_EQ(other->toprow, first->toprow) << turn;
    EXPECT_EQ(other->bottomrow, first->bottomrow) << turn;
    for (int32_t y = first->toprow; y <= std::min(first->bottomrow, 199); y++) {
      EXPECT_EQ(other->leftcolumn[y], first->leftcolumn[y]) << turn << " row " << y;
      EXPECT_EQ(other->rightcolumn[y], first->rightcolumn[y]) << turn << " row " << y;
      EXPECT_EQ(other->leftdepth[y], first->leftdepth[y]) << turn << " row " << y;
      EXPECT_EQ(other->rightdepth[y], first->rightdepth[y]) << turn << " row " << y;
    }
  }
}

// A hand-made record of one row and a visplane over it, drawn with the
// spans recorded, in 32-bit output (spans take a light factor there).
class SlopeSpans : public SlopePlanes {
 protected:
  void SetUp() override {
    SlopePlanes::SetUp();
    SetView32(320, 200);
    record = R_FindOrNewSlopePlane(0, true);
    top.fill(PLANEUNUSED);
    bottom.fill(0);
    plane.top = top.data();
    plane.bottom = bottom.data();
    plane.picnum = Sectors[0].FloorPicture;
    plane.lightlevel = 160;
    plane.renderflags = 0x20;
    plane.slope = record;
    R_SetSpanRecorder(Record);
    spans.clear();
  }
  void TearDown() override {
    R_SetSpanRecorder(nullptr);
    preciseslopedrawing = false;
    usezbuffer = false;
    R_ShutDownZBuffer();
    viewfixedcolormap = nullptr;
    SlopePlanes::TearDown();
  }
  // Row `y` covered from column x1 to x2, its ends at depths dl and dr.
  void Row(int32_t y, int32_t x1, int32_t x2, int32_t dl, int32_t dr) {
    record->toprow = std::min(record->toprow, y);
    record->bottomrow = std::max(record->bottomrow, y);
    record->leftcolumn[y] = static_cast<int16_t>(x1);
    record->rightcolumn[y] = static_cast<int16_t>(x2);
    record->leftdepth[y] = dl;
    record->rightdepth[y] = dr;
    for (int32_t x = x1; x <= x2; x++) top[static_cast<size_t>(x + 1)] = bottom[static_cast<size_t>(x + 1)] =
        static_cast<uint16_t>(y);
    plane.minx = std::min(plane.minx, x1);
    plane.maxx = std::max(plane.maxx, x2);
  }
  static void Record() { spans.push_back(spanstate); }
  static std::vector<SpanDrawerState> spans;
  slopeplane_t* record = nullptr;
  std::array<uint16_t, MAXSCREENWIDTH + 2> top{}, bottom{};
  visplane_t plane{0, 0, 0, 320, -1, 0, 0, 0, -1, 0, 0, 0, nullptr, nullptr, nullptr};
};
std::vector<SpanDrawerState> SlopeSpans::spans;

// Runs of 16 close at the first column, every multiple of 16 and the last;
// each starts at the previous exact column's position. Precise spans are
// one pixel each; rotated flats run in eighths whatever the setting.
TEST_F(SlopeSpans, RunsCloseAtTheirMultiplesAndStepFromThePreviousExactColumn) {
  Row(150, 5, 40, 0x200000, 0x900000);
  preciseslopedrawing = true;
  R_DrawSlope(&plane);
  ASSERT_EQ(spans.size(), 36u);
  std::vector<SpanDrawerState> exact = spans;
  for (size_t i = 0; i < exact.size(); i++) {
    EXPECT_EQ(exact[i].span_x1, 5 + static_cast<int32_t>(i));
    EXPECT_EQ(exact[i].span_x2, exact[i].span_x1);
    EXPECT_EQ(exact[i].span_xstep, 0);
  }
  auto at = [&exact](int32_t x) { return exact[static_cast<size_t>(x - 5)]; };
  const struct {
    bool rotated;
    std::vector<std::array<int32_t, 2>> runs;
  } cases[] = {{false, {{5, 5}, {6, 16}, {17, 32}, {33, 40}}},
               {true, {{5, 5}, {6, 8}, {9, 16}, {17, 24}, {25, 32}, {33, 40}}}};
  for (const auto& c : cases) {
    preciseslopedrawing = c.rotated;  // rotated flats ignore it
    plane.angle = c.rotated ? ANG90 : 0;
    if (c.rotated) {
      spans.clear();
      preciseslopedrawing = true;
      R_DrawSlope(&plane);
      exact = spans;
    }
    spans.clear();
    R_DrawSlope(&plane);
    ASSERT_EQ(spans.size(), c.runs.size()) << c.rotated;
    for (size_t i = 0; i < spans.size(); i++) {
      const SpanDrawerState& s = spans[i];
      EXPECT_EQ(s.span_x1, c.runs[i][0]) << c.rotated << " " << i;
      EXPECT_EQ(s.span_x2, c.runs[i][1]) << c.rotated << " " << i;
      if (c.rotated) continue;
      const SpanDrawerState& from = at(i == 0 ? 5 : s.span_x1 - 1);
      const SpanDrawerState& to = at(s.span_x2);
      const int32_t columns = i == 0 ? 0 : s.span_x2 - s.span_x1 + 1;
      EXPECT_EQ(s.span_xfrac, from.span_xfrac) << i;
      EXPECT_EQ(s.span_yfrac, from.span_yfrac) << i;
      EXPECT_EQ(s.span_xstep, columns ? (to.span_xfrac - from.span_xfrac) / columns : 0) << i;
      EXPECT_EQ(s.span_ystep, columns ? (to.span_yfrac - from.span_yfrac) / columns : 0) << i;
      EXPECT_EQ(s.span_colormap, to.span_colormap) << i;
    }
  }
}

// A row of one depth everywhere: the colormap of depth >> 20, the factor of
// depth >> 14, each at its table's end at most; a fixed colormap 32 is
// full bright; the depth record is the depth over rowslope4.
TEST_F(SlopeSpans, LightAndDepthRecordFollowTheDepth) {
  const int32_t level = (160 >> 4) + viewextralight;
  const struct {
    int32_t depth;
    int32_t map, factor;
  } cases[] = {{0x3000000, 48, 3072}, {0x7FFFFFFF, 127, 8191}, {0x80000, 0, 32}, {0x9000000, 127, 8191}};
  usezbuffer = true;
  for (const auto& c : cases) {
    record->toprow = 200;
    Row(120, 10, 60, c.depth, c.depth);
    spans.clear();
    R_DrawSlope(&plane);
    ASSERT_FALSE(spans.empty());
    for (const SpanDrawerState& s : spans) {
      EXPECT_EQ(s.span_colormap, currentplanelighttable[level][c.map]) << c.depth;
      EXPECT_EQ(s.span_light32, planelightfactors[level][c.factor]) << c.depth;
      EXPECT_EQ(s.span_planeheight, FixedDiv(c.depth, rowslope4[120])) << c.depth;
    }
  }
  viewfixedcolormap = ActiveColormaps + 5 * 256;
  for (const int32_t number : {32, 5}) {
    viewfixedcolormapnum = number;
    spans.clear();
    R_DrawSlope(&plane);
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans[0].span_colormap, viewfixedcolormap);
    EXPECT_EQ(spans[0].span_light32, number == 32 ? -1 : R_ColormapToLightFactor(viewfixedcolormap));
  }
}

// Rows above and below what the record holds take the nearest row's values;
// with no record at all the plane is drawn flat.
TEST_F(SlopeSpans, RowsOutsideTheRecordTakeTheNearestRow) {
  Row(100, 0, 100, 0x100000, 0x100000);
  Row(101, 0, 100, 0x400000, 0x400000);
  for (const int32_t y : {20, 150}) {
    for (int32_t x = 0; x <= 100; x++) top[static_cast<size_t>(x + 1)] = bottom[static_cast<size_t>(x + 1)] =
        static_cast<uint16_t>(y);
    spans.clear();
    R_DrawSlope(&plane);
    ASSERT_FALSE(spans.empty());
    const SpanDrawerState& nearest = spans.front();
    EXPECT_EQ(nearest.span_y, y);
    const int32_t level = (160 >> 4) + viewextralight;
    EXPECT_EQ(nearest.span_colormap, currentplanelighttable[level][y < 100 ? 1 : 4]) << y;
  }
  plane.slope = nullptr;
  R_ClearSlopePlanes();
  spans.clear();
  R_DrawSlope(&plane);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().span_x1, 0);
  EXPECT_EQ(spans.front().span_x2, 100);
}

}  // namespace
