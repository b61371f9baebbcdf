// Wall ranges of lines beside sloped planes: edges that follow the planes
// along the range, silhouettes that always clip by the saved rows, no
// closed columns, and the flat case drawn as the ordinary range draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "Base/m_fixed.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_slopeplanes.h"
#include "render_soft/r_viewbuffer.h"
#include "thing_scene.h"
#include "world/p_level.h"
#include "world/p_planesetters.h"

namespace {

constexpr fixed_t U = FRACUNIT;
constexpr int32_t SOUTH = 0, NORTH = 1;
constexpr int32_t EYE = 41;

// The one-sided walls of a room from corner to corner, GRID all round.
void Walls(TWallMapPlan& p, int32_t sector, const std::vector<std::pair<int16_t, int16_t>>& corners) {
  for (size_t i = 0; i + 1 < corners.size(); i++)
    p.Line(corners[i].first, corners[i].second, corners[i + 1].first, corners[i + 1].second, sector, -1,
           Wall("GRID"));
}

// Two rooms (x -120..120), the south one y -200..0 and the north one
// 0..200, joined by a window (line 0) at y 0 from x -64 to 64 facing south,
// with segs on both its sides; every line is shorter than 256, and no wall
// holds a texel of the sprite's colours.
TMapBuilder WindowRooms(const TMapSide& window, int16_t northfloor, int16_t northceiling, int16_t flags = 0) {
  TWallMapPlan p;
  const int32_t south = p.Sector(0, 128);
  const int32_t north = p.Sector(northfloor, northceiling, 192);
  p.Line(-64, 0, 64, 0, south, north, window, flags);
  const TMapLine line = p.map.lines.back();
  p.map.sides[line.back] = window;
  p.map.sides[line.back].sector = static_cast<uint16_t>(north);
  Walls(p, south, {{64, 0}, {120, 0}, {120, -200}, {-120, -200}, {-120, 0}, {-64, 0}});
  const uint16_t southsub = p.Subsector();
  p.map.segs->push_back({line.v2, line.v1, p.map.SegAngle(line.v2, line.v1), 0, 1, 0});
  Walls(p, north, {{-64, 0}, {-120, 0}, {-120, 200}, {120, 200}, {120, 0}, {64, 0}});
  const uint16_t northsub = p.Subsector();
  p.Node(-120, 0, 240, 0, southsub, {0, -200, -120, 120}, northsub, {200, 0, -120, 120});
  return p.map;
}

TMapSide Window(const char* top, const char* bottom) {
  TMapSide side;
  side.top = top;
  side.bottom = bottom;
  return side;
}

// A floor or ceiling through heights (units) at the window's west and east
// ends, level from south to north.
void Slope(bool floor, int32_t sector, int16_t west, int16_t east) {
  (floor ? P_SetFloorSlope : P_SetCeilingSlope)(sector, -64 * U, 0, west * U, 64 * U, 0, east * U, -64 * U, 100 * U,
                                                west * U);
}

struct TView {
  int32_t y;
  angle_t angle;
};
constexpr TView FROMSOUTH = {-100, ANG90}, FROMNORTH = {100, ANG270};

// What a seg loop of the window was handed, and the frame and clip rows it
// left.
struct TEdge {
  int64_t frac;
  int32_t step;
  double fracf, stepf;
};
struct TLoopCall {
  int32_t x, stopx;
  int32_t heightunit;
  bool toptier, bottomtier;
  fixed_t scalestep;
  double scalestepf;
  TEdge top, bottom, high, low;
  std::vector<uint8_t> screen;
  std::vector<int16_t> ceiling, floor;
};

std::array<TSegLoop, 8> realloops{};
std::vector<TLoopCall> windowcalls;
const std::vector<uint8_t>* watchedscreen = nullptr;

template <size_t SLOT>
void WatchingLoop(drawseg_t* ds) {
  const bool window = seg_curline->linedef == &Lines[0];
  TLoopCall call{seg_x,
                 seg_stopx,
                 seg_heightunit,
                 seg_toptexture != 0,
                 seg_bottomtexture != 0,
                 seg_scalestep,
                 seg_scalestepf,
                 {seg_topfrac, seg_topstep, seg_topfracf, seg_topstepf},
                 {seg_bottomfrac, seg_bottomstep, seg_bottomfracf, seg_bottomstepf},
                 {seg_pixhigh, seg_pixhighstep, seg_pixhighf, seg_pixhighstepf},
                 {seg_pixlow, seg_pixlowstep, seg_pixlowf, seg_pixlowstepf},
                 {},
                 {},
                 {}};
  realloops[SLOT](ds);
  if (!window) return;
  call.screen = *watchedscreen;
  call.ceiling.assign(ceilingclip, ceilingclip + viewwidth);
  call.floor.assign(floorclip, floorclip + viewwidth);
  windowcalls.push_back(std::move(call));
}

// Only column `onlycolumn` of every range is drawn.
int32_t onlycolumn = 0;
void OneColumnOfEachRange(int32_t start, int32_t stop) {
  if (start <= onlycolumn && onlycolumn <= stop) R_ClipAndRenderWallRange(onlycolumn, onlycolumn);
}

// The first and last rows of column x holding colours first..last, or
// {0, -1} when none does.
std::pair<int32_t, int32_t> RowsOf(const std::vector<uint8_t>& screen, int32_t x, uint8_t first, uint8_t last) {
  int32_t top = -1, bottom = -1;
  for (int32_t y = 0; y < viewheight; y++) {
    const uint8_t p = screen[static_cast<size_t>(y * viewwidth + x)];
    if (p < first || p > last) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? std::pair{0, -1} : std::pair{top, bottom};
}

// The texels of STEP, 136 + column.
constexpr uint8_t STEPFIRST = 136, STEPLAST = 167;

// The row where a height (units) shows at a wall scale.
double Row(double height, fixed_t scale) { return centery - (height - EYE) * scale / 65536.0; }

class SlopedWalls : public TThingSceneTest {
 protected:
  void TearDown() override {
    std::fill(std::begin(fixedwalllightrow), std::end(fixedwalllightrow), nullptr);
    wallrangerenderer = R_ClipAndRenderWallRange;
    windowcalls.clear();
    // The sloped planes' records went with the level's zone.
    R_FreeSlopeData();
    TThingSceneTest::TearDown();
  }

  // Texels as they are, whatever the light: the test shades' first row.
  static void RawTexels() {
    std::fill(std::begin(fixedwalllightrow), std::end(fixedwalllightrow), ActiveColormaps);
    viewfixedcolormap = ActiveColormaps;
  }

  // A frame whose seg loops record the window's ranges.
  void DrawWatched(const TView& view) {
    R_SelectSegLoops();
    realloops = segloopfunc;
    segloopfunc = {WatchingLoop<0>, WatchingLoop<1>, WatchingLoop<2>, WatchingLoop<3>,
                   WatchingLoop<4>, WatchingLoop<5>, WatchingLoop<6>, WatchingLoop<7>};
    windowcalls.clear();
    watchedscreen = &screen;
    std::fill(screen.begin(), screen.end(), 0);
    R_DrawWallScene(0, view.y, EYE, view.angle, false);
    segloopfunc = realloops;
  }

  // The window's drawseg of the last frame.
  static const drawseg_t& WindowSeg() {
    for (int32_t i = 0; i < ds_p; i++)
      if (R_DrawSeg(i)->curline->linedef == &Lines[0]) return *R_DrawSeg(i);
    ADD_FAILURE() << "no drawseg of the window";
    return *R_DrawSeg(0);
  }
};

TEST_F(SlopedWalls, AOneColumnRangeHasEqualEndsAndNoSteps) {
  // Steep planes on both sides: any difference between the ends would show
  // in the steps.
  LoadScene(WindowRooms(Window("DOOR", "STEP"), 16, 96));
  Slope(true, SOUTH, 0, 24);
  Slope(false, SOUTH, 128, 100);
  Slope(true, NORTH, 40, 8);
  Slope(false, NORTH, 72, 112);
  wallrangerenderer = OneColumnOfEachRange;
  for (const TView& view : {FROMSOUTH, FROMNORTH}) {
    for (const int32_t column : {100, 160, 220}) {
      onlycolumn = column;
      DrawWatched(view);
      ASSERT_EQ(windowcalls.size(), 1u) << column;
      const TLoopCall& c = windowcalls[0];
      EXPECT_EQ(c.x, column);
      EXPECT_EQ(c.stopx, column + 1);
      EXPECT_EQ(c.scalestep, 0);
      EXPECT_EQ(c.scalestepf, 0.0);
      std::vector<TEdge> edges = {c.top, c.bottom};
      if (c.toptier) edges.push_back(c.high);
      if (c.bottomtier) edges.push_back(c.low);
      for (const TEdge& e : edges) {
        EXPECT_EQ(e.step, 0) << view.y << " " << column;
        EXPECT_EQ(e.stepf, 0.0) << view.y << " " << column;
      }
      const drawseg_t& ds = WindowSeg();
      EXPECT_EQ(ds.scale1, ds.scale2);
      EXPECT_EQ(ds.scalestep, 0);
    }
  }
}

TEST_F(SlopedWalls, OppositeFloorsDrawTheLowerTierAsAWedgeThinWhereTheyMeet) {
  // Seen from either room the back floor falls from 40 at the range's first
  // column to 16 at its last, where the front floor rises to meet it; the
  // two gradients differ, so a plane taken for the other shows.
  const struct {
    TView view;
    int16_t southwest, southeast, northwest, northeast;
  } cases[] = {{FROMSOUTH, 0, 16, 40, 16}, {FROMNORTH, 16, 40, 16, 0}};
  LoadScene(WindowRooms(Window("-", "STEP"), 0, 128));
  RawTexels();
  for (const auto& c : cases) {
    Slope(true, SOUTH, c.southwest, c.southeast);
    Slope(true, NORTH, c.northwest, c.northeast);
    DrawWatched(c.view);
    ASSERT_EQ(windowcalls.size(), 1u) << c.view.y;
    const TLoopCall& call = windowcalls[0];
    const drawseg_t& ds = WindowSeg();
    ASSERT_EQ(ds.floatscale, 0);
    // The edges' rows at the first and the last column, in the fixed form
    // the loop ran and in the floating one.
    const int32_t last = ds.x2 - ds.x1;
    for (const bool floating : {false, true}) {
      const auto row = [&](const TEdge& e, int32_t k) {
        const double frac = floating ? e.fracf + k * e.stepf : static_cast<double>(e.frac + int64_t{k} * e.step);
        return frac / call.heightunit;
      };
      EXPECT_NEAR(row(call.low, 0), Row(40, ds.scale1), 0.5) << c.view.y << floating;
      EXPECT_NEAR(row(call.low, last), Row(16, ds.scale2), 0.5) << c.view.y << floating;
      EXPECT_NEAR(row(call.bottom, last), Row(16, ds.scale2), 0.5) << c.view.y << floating;
    }
    // On screen: thinner column by column, down to a row at most.
    int32_t thickness = INT32_MAX;
    for (int32_t x = ds.x1; x <= ds.x2; x++) {
      const auto [top, bottom] = RowsOf(call.screen, x, STEPFIRST, STEPLAST);
      EXPECT_LE(bottom - top, thickness) << c.view.y << " " << x;
      thickness = bottom - top + 1;
    }
    EXPECT_LE(thickness, 1) << c.view.y;
  }
}

TEST_F(SlopedWalls, UnderOneSkyTheUpperEdgeFollowsTheBackCeiling) {
  // The north ceiling rises from 96 at the west end to 112 at the east; the
  // window has no upper texture, so the ceiling's clip row is the edge. From
  // far back all of them show.
  const struct {
    bool southsky, northsky;
    int16_t west, east;
  } cases[] = {{true, true, 96, 112}, {false, true, 128, 128}, {true, false, 128, 128}, {false, false, 128, 128}};
  LoadScene(WindowRooms(Window("-", "-"), 0, 128));
  Slope(false, NORTH, 96, 112);
  const int16_t flat = Sectors[SOUTH].CeilingPicture;
  const auto sky = static_cast<int16_t>(skyflatnum);
  for (const auto& c : cases) {
    Sectors[SOUTH].CeilingPicture = c.southsky ? sky : flat;
    Sectors[NORTH].CeilingPicture = c.northsky ? sky : flat;
    DrawWatched({-180, ANG90});
    ASSERT_EQ(windowcalls.size(), 1u);
    const drawseg_t& ds = WindowSeg();
    const std::vector<int16_t>& ceiling = windowcalls[0].ceiling;
    EXPECT_NEAR(ceiling[static_cast<size_t>(ds.x1)] + 1, Row(c.west, ds.scale1), 1.5) << c.southsky << c.northsky;
    EXPECT_NEAR(ceiling[static_cast<size_t>(ds.x2)] + 1, Row(c.east, ds.scale2), 1.5) << c.southsky << c.northsky;
  }
}

// The window with both tiers: the north floor rises from 24 (west) to 40,
// its ceiling falls from 64 to 48.
class SlopedWindow : public SlopedWalls {
 protected:
  void SetUp() override {
    SlopedWalls::SetUp();
    LoadScene(WindowRooms(Window("DOOR", "STEP"), 24, 64));
    Slope(true, NORTH, 24, 40);
    Slope(false, NORTH, 64, 48);
    RawTexels();
  }
};

TEST_F(SlopedWindow, SilhouettesAlwaysClipBothWaysByTheSavedRows) {
  DrawWatched(FROMSOUTH);
  ASSERT_EQ(windowcalls.size(), 1u);
  const drawseg_t& ds = WindowSeg();
  EXPECT_EQ(ds.silhouette, SIL_BOTTOM | SIL_TOP);
  EXPECT_EQ(ds.bsilheight, 2147483647);
  EXPECT_EQ(ds.tsilheight, -2147483647 - 1);
  ASSERT_NE(ds.sprtopclip, nullptr);
  ASSERT_NE(ds.sprbottomclip, nullptr);
  EXPECT_NE(ds.sprtopclip, viewheightarray.data());
  EXPECT_NE(ds.sprbottomclip, MinusOneColumns);
  for (int32_t x = ds.x1; x <= ds.x2; x++) {
    EXPECT_EQ(ds.sprtopclip[x], windowcalls[0].ceiling[static_cast<size_t>(x)]) << x;
    EXPECT_EQ(ds.sprbottomclip[x], windowcalls[0].floor[static_cast<size_t>(x)]) << x;
  }
}

TEST_F(SlopedWindow, ASpriteBehindShowsOnlyBetweenBothTiers) {
  // A ball 20 units past the window from z 24 to 72: taller than the
  // opening at its distance on both ends.
  DrawThings(0, FROMSOUTH.y, EYE, FROMSOUTH.angle);
  const std::vector<uint8_t> empty = screen;
  Spawn(0, 20)->z = 24 * U;
  DrawThings(0, FROMSOUTH.y, EYE, FROMSOUTH.angle);
  const drawseg_t& ds = WindowSeg();
  const int32_t x = viewwidth / 2;
  int32_t first = -1, last = -1;
  for (int32_t y = 0; y < viewheight; y++) {
    if (screen[static_cast<size_t>(y * viewwidth + x)] == empty[static_cast<size_t>(y * viewwidth + x)]) continue;
    if (first < 0) first = y;
    last = y;
  }
  ASSERT_GE(first, 0) << "the ball does not show";
  EXPECT_EQ(first, ds.sprtopclip[x] + 1);
  EXPECT_EQ(last, ds.sprbottomclip[x] - 1);
}

TEST_F(SlopedWalls, ASlopedRangeClosesNoColumn) {
  // A closed door beyond a sloped floor: the ordinary range of the same line
  // closes the columns its rows met, the sloped one leaves them open.
  LoadScene(WindowRooms(Window("DOOR", "-"), 0, 0));
  Slope(true, SOUTH, 0, 16);
  for (const bool sloped : {true, false}) {
    if (!sloped) Lines[0].renderflags &= ~LRF_SLOPED;
    DrawWatched(FROMSOUTH);
    ASSERT_EQ(windowcalls.size(), 1u);
    const drawseg_t& ds = WindowSeg();
    for (int32_t x = ds.x1; x <= ds.x2; x++) EXPECT_EQ(solidcolumns[x], sloped ? 0 : 1) << sloped << " " << x;
  }
}

TEST_F(SlopedWalls, AFlatLineMarkedSlopedDrawsAsTheOrdinaryRange) {
  // Both rooms flat, tiers anchored where both ranges put them: unpegged
  // both ways, the south room 128 high, every texture's period dividing
  // 128. From the south every wall in view faces the view squarely and the
  // frames agree to the pixel; from the north the south room's side walls
  // show through the window at a slant, where the two ways of stepping the
  // scale may part by a row.
  TMapSide window = Window("WALL", "WALL");
  window.xoffset = 5;
  window.yoffset = 3;
  LoadScene(WindowRooms(window, 20, 92, 0x08 | 0x10));
  const struct {
    TView view;
    bool exact;
  } cases[] = {{FROMSOUTH, true}, {FROMNORTH, false}};
  for (const auto& c : cases) {
    for (int32_t i = 0; i < NumLines; i++) Lines[i].renderflags &= ~LRF_SLOPED;
    DrawWalls(0, c.view.y, EYE, c.view.angle);
    const std::vector<uint8_t> ordinary = screen;
    for (int32_t i = 0; i < NumLines; i++) Lines[i].renderflags |= LRF_SLOPED;
    DrawWalls(0, c.view.y, EYE, c.view.angle);
    if (c.exact) {
      EXPECT_EQ(screen, ordinary);
      continue;
    }
    // A pixel may differ only where an edge moved by a row: one frame's
    // pixel stands a row off in the other.
    for (int32_t y = 0; y < viewheight; y++)
      for (int32_t x = 0; x < viewwidth; x++) {
        const auto at = [x](int32_t row) {
          return static_cast<size_t>(std::clamp(row, 0, viewheight - 1) * viewwidth + x);
        };
        const auto off = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
          return a[at(y)] == b[at(y - 1)] || a[at(y)] == b[at(y + 1)];
        };
        EXPECT_TRUE(screen[at(y)] == ordinary[at(y)] || off(screen, ordinary) || off(ordinary, screen))
            << x << "," << y;
      }
  }
}

}  // namespace
