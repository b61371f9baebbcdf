// The OpenGL build's automap items: the centre cross, the marks' window
// limits, and the textured automap's fans per subsector: which subsectors
// give triangles, their order, texture sources, culling and light.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "../../OPENGL/gl_fixture.h"
#include "../../OPENGL/gl_golden.h"
#include "game/automap_fixture.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/gl_automap.h"
#include "OPENGL/v_canvas.h"
#include "game/am_gltextured.h"

namespace {

// Checks the draw list that the automap fills for OpenGL, mostly without a GL context. A test sets
// up the automap state, calls an AM_ drawing function, then reads the queued lines, pictures,
// rectangles and triangles back through Items(). The list, the screen size and the automap state
// are globals, so set-up and tear-down free the list around each case. AM_DrawTexturedAutomap also
// fixes limits that later AM_AddFlatTriangle calls use, so tests of single triangles run it first
// over a level with no subsectors.
class GLAutomapItems : public TAutomapTest {
 protected:
  void SetUp() override {
    TAutomapTest::SetUp();
    gl_screenwidth = 640;
    gl_screenheight = 400;
    glx_AutomapListFree();
  }
  void TearDown() override {
    glx_AutomapListFree();
    TAutomapTest::TearDown();
  }
  // Full screen, big view, floors on.
  void Open() {
    Start();
    texturedautomap = true;
    Key(9);
    Key('0');
  }
  // One frame pixel per 16 map units, row 0 at map y 400 x 16, over a
  // frame area of width x height.
  static void PlainScale(int32_t width = 640, int32_t height = 400) {
    // A map coordinate is held at a sixteenth of its 16.16 value, so at scale 65536 a vertex at x
    // 1600 lands on pixel 100. The zero window puts map y 0 on the row just under the frame, and
    // rows count down as y grows.
    amstate.frameleft = amstate.frametop = 0;
    amstate.framewidth = width;
    amstate.frameheight = height;
    amstate.scale = 65536;
    amstate.window = {};
  }
  static std::vector<GLAutomapItem> Items() {
    // Copies only the first `count` entries, as the list's storage can be longer than what is
    // queued.
    return {glx_AutomapList.items.begin(), glx_AutomapList.items.begin() + glx_AutomapList.count};
  }
  // Triangles by the red level of their light.
  static std::map<int32_t, int32_t> TrianglesByLight() {
    std::map<int32_t, int32_t> counts;
    for (const GLAutomapItem& item : Items())
      if (item.kind == GLAM_TRIANGLE) counts[static_cast<int32_t>(item.red * 255 + 0.5f)]++;
    return counts;
  }
  std::map<int32_t, int32_t> TexturedFrame() {
    glx_AutomapListInit();
    AM_DrawTexturedAutomap();
    return TrianglesByLight();
  }

  // Takes its values when the fixture is constructed, before SetUp writes 640 x 400 or a test
  // changes screenblocks.
  TKeep<int32_t, int32_t, int32_t> keepgl_{gl_screenwidth, gl_screenheight, screenblocks};
};

TEST_F(GLAutomapItems, TheCrossIsTwoShortLinesAtTheFrameCentre) {
  Start();
  PlainScale();
  AM_DrawCrosshair(32);
  const std::vector<GLAutomapItem> items = Items();
  ASSERT_EQ(items.size(), 2u);
  const uint32_t c = CanvasPalette32[32];
  for (const GLAutomapItem& item : items) {
    EXPECT_EQ(item.kind, GLAM_LINE);
    EXPECT_FLOAT_EQ(item.red, ((c >> 16) & 0xFF) / 255.0f);
    EXPECT_FLOAT_EQ(item.blue, (c & 0xFF) / 255.0f);
  }
  // The centre of 640 x 400 is (320, 200), and each line reaches one pixel to either side of it.
  EXPECT_EQ((std::vector<int32_t>{items[0].x1, items[0].y1, items[0].x2, items[0].y2}),
            (std::vector<int32_t>{319, 200, 321, 200}));
  EXPECT_EQ((std::vector<int32_t>{items[1].x1, items[1].y1, items[1].x2, items[1].y2}),
            (std::vector<int32_t>{320, 199, 320, 201}));
}

TEST_F(GLAutomapItems, MarksNearTheRightOrBottomEdgeGiveNoPicture) {
  Start();
  PlainScale();
  // In a 640 x 400 frame the last column that draws is 635 and the last row 394, that is 5 and 6
  // short of the size; one more in either direction gives nothing, and neither does a negative x.
  const struct {
    int32_t x, y;
    bool drawn;
  } cases[] = {{635, 394, true}, {636, 394, false}, {635, 395, false}, {0, 0, true}, {-1, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    glx_AutomapListInit();
    for (ammark_t& m : amstate.marks) m = {};
    // Marks are already in the reduced map units, so one pixel is 65536 here. Row 394 is stored as
    // 400 - 394 = 6 units up from the bottom.
    amstate.marks[3] = {c.x * 65536, (400 - c.y) * 65536};
    amstate.marklumps[3] = 77;
    AM_DrawMarks();
    // Must stop the test on a mismatch, because Items()[0] is read next.
    ASSERT_EQ(glx_AutomapList.count, c.drawn ? 1 : 0);
    if (!c.drawn) continue;
    EXPECT_EQ(Items()[0].kind, GLAM_PICTURE);
    EXPECT_EQ(Items()[0].x1, c.x);
    EXPECT_EQ(Items()[0].y1, c.y);
    EXPECT_EQ(Items()[0].picture, 77);
  }
}

TEST_F(GLAutomapItems, TheFullScreenMapStartsWithTheBackgroundAndDrawsTheFloorsAsFans) {
  Open();
  const int32_t width = amstate.framewidth, height = amstate.frameheight;
  EXPECT_EQ(width, 640) << "the window's width, not the software frame's";
  AM_ClearFrameArea();
  ASSERT_EQ(glx_AutomapList.count, 1);
  // A copy, since TexturedFrame below empties the list before it draws.
  const GLAutomapItem background = Items()[0];
  EXPECT_EQ((std::vector<int32_t>{background.kind, background.x1, background.y1, background.x2, background.y2}),
            (std::vector<int32_t>{GLAM_RECT, 0, 0, width, height}));
  EXPECT_FLOAT_EQ(background.green, 8.0f / 255);
  // Room A (light 255) and room B (light 160): two triangles each, sorted by
  // window x, each corner's texture the map point (x, -y) over 64 units.
  EXPECT_EQ(TexturedFrame(), (std::map<int32_t, int32_t>{{160, 2}, {255, 2}}));
  for (const GLAutomapItem& t : Items()) {
    EXPECT_LE(t.x1, t.x2);
    EXPECT_LE(t.x2, t.x3);
    for (const auto& [x, y, s, tt] : {std::tuple{t.x1, t.y1, t.s1, t.t1}, {t.x2, t.y2, t.s2, t.t2}, {t.x3, t.y3, t.s3, t.t3}}) {
      // Turns the texture source back into a map point: s 4 is x 256, and t -4 is y 256. Each
      // corner must land on the pixel that its own texture point maps to, which ties the sources
      // to the sorted corners.
      EXPECT_EQ(x, AM_MapToScreenX(AM_MapUnits(static_cast<fixed_t>(s * 64 * 65536))));
      EXPECT_EQ(y, AM_MapToScreenY(AM_MapUnits(static_cast<fixed_t>(-tt * 64 * 65536))));
    }
    EXPECT_EQ(t.rotated, 0);
  }
}

TEST_F(GLAutomapItems, SeenSubsectorsTheirOpenNeighboursAndTheCheatChooseTheFans) {
  // Room C (light 200) beyond B through a miniseg, room D (light 100) apart,
  // E (light 50) of two segs; none of their lines seen.
  TAutomapLevel& l = level;
  // The indices TwoRoomLevel gave to (256, 0), (512, 0) and (512, 256).
  const int32_t v1 = 1, v2 = 2, v3 = 3;
  const int32_t c0 = l.Vertex(768, 0), c1 = l.Vertex(768, 256);
  const int32_t d0 = l.Vertex(-150, 0), d1 = l.Vertex(-50, 0), d2 = l.Vertex(-50, 100);
  const int32_t sc = l.Sector(0, 200, 0), sd = l.Sector(0, 100, 0), se = l.Sector(0, 50, 0);
  const int32_t cb = l.Line(v2, c0, sc, -1, 0), cr = l.Line(c0, c1, sc, -1, 0), ct = l.Line(c1, v3, sc, -1, 0);
  const int32_t da = l.Line(d0, d1, sd, -1, 0), db = l.Line(d1, d2, sd, -1, 0), dc = l.Line(d2, d0, sd, -1, 0);
  const int32_t ea = l.Line(v1, v2, se, -1);
  // The -1 leaves the seg from (512, 256) to (512, 0) without a line, which makes C open towards
  // B.
  l.Subsector(sc, {{v2, cb}, {c0, cr}, {c1, ct}, {v3, -1}});
  l.Subsector(sd, {{d0, da}, {d1, db}, {d2, dc}});
  // Two corners make no triangle, so light 50 is missing from every expected count although E's
  // line is seen.
  l.Subsector(se, {{v1, ea}, {v2, ea}});
  // Comes after all the additions: Start installs pointers into the level's vectors, and a later
  // push_back could move the records. Flags can still be edited in place afterwards.
  Open();
  using Counts = std::map<int32_t, int32_t>;
  EXPECT_EQ(TexturedFrame(), (Counts{{160, 2}, {200, 2}, {255, 2}})) << "C filled next to seen B";
  for (int32_t line : {1, 2, 3, 6}) level.lines[static_cast<size_t>(line)].flags = 0;
  EXPECT_EQ(TexturedFrame(), (Counts{{255, 2}})) << "nothing stamped reaches C";
  automapcheatlevel = 1;
  // D would add one triangle of light 100 under the cheat; the flag on one of its three lines is
  // enough to leave it out.
  level.lines[static_cast<size_t>(da)].flags = 0x800;
  EXPECT_EQ(TexturedFrame(), (Counts{{160, 2}, {200, 2}, {255, 2}})) << "every subsector but one on a 0x800 line";
  automapcheatlevel = 0;
  for (line_t& line : level.lines) line.flags = 0;
  level.lines[0].flags = ML_SEEN | 0x800;
  EXPECT_EQ(TexturedFrame(), Counts{}) << "a seen line kept off the map shows nothing";
}

TEST_F(GLAutomapItems, TrianglesAreSortedCulledAgainstTheFrameAndLitByTheSector) {
  Start();
  PlainScale();
  // With no subsectors the textured pass queues no floors but still sets its per-frame limits.
  // Install is repeated so that NumSubsectors becomes 0.
  level.subsectors.clear();
  level.Install();
  AM_DrawTexturedAutomap();  // the bottom limit of this frame: 400
  // Window point (x, y) of a vertex under the plain scale.
  const auto at = [](int32_t x, int32_t y) { return vertex_t{x * 16 * 65536, (400 - y) * 16 * 65536, 0}; };
  sector_t& sector = level.sectors[0];
  const int32_t flat = W_GetNumForName("FLOOR1");
  // With x limits 1 and 639 and 400 rows, a triangle is dropped only when it lies wholly outside
  // one edge. It needs a corner at x 1 or more, one left of 639, one at row 0 or lower down, and
  // one above row 400.
  const struct {
    std::array<std::pair<int32_t, int32_t>, 3> points;
    bool drawn;
  } cases[] = {
      {{{{100, 100}, {200, 150}, {150, 300}}}, true},  {{{{100, -10}, {200, -1}, {150, -50}}}, false},
      {{{{100, 400}, {200, 450}, {150, 401}}}, false}, {{{{0, 10}, {0, 20}, {-5, 30}}}, false},
      {{{{639, 10}, {700, 20}, {650, 30}}}, false},    {{{{0, 10}, {0, 20}, {1, 30}}}, true},
      {{{{100, -1}, {200, -1}, {150, 0}}}, true},      {{{{638, 10}, {700, 20}, {650, 30}}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points[0].first << "," << c.points[0].second);
    glx_AutomapListInit();
    const vertex_t a = at(c.points[0].first, c.points[0].second), b = at(c.points[1].first, c.points[1].second),
                   d = at(c.points[2].first, c.points[2].second);
    AM_AddFlatTriangle({&a, &b, &d}, flat, sector, 255, 1, 639);
    EXPECT_EQ(glx_AutomapList.count, c.drawn ? 1 : 0);
  }
  // Given right to left: sorted, the sources moving with their points.
  glx_AutomapListInit();
  const vertex_t r = at(300, 10), m = at(200, 20), l = at(100, 30);
  // Light 300 is held to full brightness and -20 to black. The two calls pass the same corners in
  // different orders and must give the same sorted triangle.
  AM_AddFlatTriangle({&r, &m, &l}, flat, sector, 300, 1, 639);
  AM_AddFlatTriangle({&m, &l, &r}, flat, sector, -20, 1, 639);
  const std::vector<GLAutomapItem> items = Items();
  ASSERT_EQ(items.size(), 2u);
  for (const GLAutomapItem& t : items) {
    // Point (100, 30) is map (1600, 5920), and over 64 units that gives s 25 and t -92.5.
    EXPECT_EQ((std::vector<int32_t>{t.x1, t.y1, t.x2, t.y2, t.x3, t.y3}), (std::vector<int32_t>{100, 30, 200, 20, 300, 10}));
    EXPECT_EQ((std::vector<float>{t.s1, t.t1, t.s2, t.t2, t.s3, t.t3}),
              (std::vector<float>{25, -92.5f, 50, -95, 75, -97.5f}));
  }
  EXPECT_EQ((std::vector<float>{items[0].red, items[0].green, items[0].blue}), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(items[1].red, 0.0f);
  // A map point (128, -64) on a 64 flat: s 2, t 1.
  glx_AutomapListInit();
  // Falls at x 8, left of the other two corners, so after sorting its source is in s1 and t1.
  const vertex_t p{128 * 65536, -64 * 65536, 0};
  AM_AddFlatTriangle({&p, &m, &l}, flat, sector, 255, 1, 639);
  ASSERT_EQ(glx_AutomapList.count, 1);
  EXPECT_EQ(Items()[0].s1, 2.0f);
  EXPECT_EQ(Items()[0].t1, 1.0f);
}

TEST_F(GLAutomapItems, OverAFullViewTheBottomLimitIsTheWindowsHeight) {
  Start();
  PlainScale(640, 300);
  level.subsectors.clear();
  level.Install();
  const vertex_t a{100 * 16 * 65536, -20 * 16 * 65536, 0};  // row 320, below the frame's 300 rows
  // All three corners lie on rows 320 to 340, between the frame's 300 rows and the window's 400,
  // so the limit in use alone decides whether the triangle is kept.
  const vertex_t b{a.x + 50 * 16 * 65536, a.y, 0}, c{a.x, a.y - 20 * 16 * 65536, 0};
  const int32_t flat = W_GetNumForName("FLOOR1");
  const auto drawn = [&](int32_t mode, int32_t blocks) {
    automapmode = mode;
    screenblocks = blocks;
    // Runs after the mode and view size are set, as this pass picks the bottom limit. Only mode 2
    // with screenblocks 11 takes the window's 400 rows here; the other two pairs stop at the
    // frame's 300.
    AM_DrawTexturedAutomap();
    glx_AutomapListInit();
    AM_AddFlatTriangle({&a, &b, &c}, flat, level.sectors[0], 255, 1, 639);
    return glx_AutomapList.count == 1;
  };
  EXPECT_TRUE(drawn(2, 11));
  EXPECT_FALSE(drawn(2, 9));
  EXPECT_FALSE(drawn(1, 11));
}

TEST_F(GLAutomapItems, WhileRotatingCornersTurnAboutThePlayer) {
  Start();
  PlainScale();
  level.subsectors.clear();
  level.Install();
  allowautomaprotate = true;
  amstate.player = &players[0];
  ship.x = -256 * 65536;
  ship.y = 0;
  ship.angle = 0;  // the map turns by a quarter
  AM_DrawTexturedAutomap();
  const vertex_t a{-256 * 65536 + 160 * 65536, 0, 0};  // 160 units east of the centre
  const vertex_t b{a.x, -200 * 16 * 65536, 0}, c{a.x + 16 * 65536, b.y, 0};
  glx_AutomapListInit();
  // The x limits are opened wide because the turned corner lies at x -16, which the usual 1 to 639
  // could cull.
  AM_AddFlatTriangle({&a, &b, &c}, W_GetNumForName("FLOOR1"), level.sectors[0], 255, -100000, 100000);
  ASSERT_EQ(glx_AutomapList.count, 1);
  fixed_t x = AM_MapUnits(a.x), y = 0;
  // -1048576 is the ship's x of -256 units in the reduced scale, -256 x 65536 / 16. The quarter
  // turn takes the point from 160 units east of the ship to 160 north, ten pixels up.
  AM_RotatePoint(x, y, -1048576, 0, ANG90);
  bool found = false;
  // Sorting by x may put the corner in any of the three places, so each is tried.
  for (const auto& [px, py] : {std::pair{Items()[0].x1, Items()[0].y1}, {Items()[0].x2, Items()[0].y2}, {Items()[0].x3, Items()[0].y3}})
    found |= px == AM_MapToScreenX(x) && py == AM_MapToScreenY(y);
  EXPECT_TRUE(found) << "north of the centre, not east";
}

}  // namespace

namespace {

// The whole automap pass drawn on a context: the two rooms full screen,
// following the ship, the first room seen.
class GLAutomapFrame : public GLAutomapItems {
 protected:
  void SetUp() override {
    GLAutomapItems::SetUp();
    GL_KeepDriversLoaded();
    // SDL reads the driver name when its video part starts, so the window layer is reset after the
    // change. TearDown puts the dummy driver back in the same way.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    I_ResetWindowLayer();
  }
  void TearDown() override {
    if (gl_started) I_ShutDownGraphics();
    GL_ResetVideoState();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    I_ResetWindowLayer();
    GLAutomapItems::TearDown();
  }
  std::vector<uint32_t> Draw(bool textured) {
    // Clears the outer walls of room B; the wall shared with A stays seen. Install leaves flags
    // alone, so the change survives Open.
    for (int32_t line : {1, 2, 3}) level.lines[static_cast<size_t>(line)].flags = 0;
    Open();
    // Open switches the floors on, so the case's own choice has to come after it.
    texturedautomap = textured;
    gl_fullscreen = false;
    GL_InitGraphics();
    glx_Reset2D();
    glx_AutomapAddRect(640, 400, 0);  // the rows under the frame area
    // Draws the full-window rectangle at once, so that the map from AM_DrawMap goes over it. That
    // call must then leave the list empty.
    glx_DrawAutomap();
    AM_DrawMap();
    EXPECT_EQ(glx_AutomapList.count, 0);
    std::vector<uint32_t> frame(640 * 400);
    I_ReadScreen32(frame.data());
    // OpenGL reads pixels back from the bottom row up, so the rows are turned over before the
    // comparison.
    I_FlipScreen32(frame.data());
    return frame;
  }
  TKeep<bool> keepfull_{gl_fullscreen};
};

TEST_F(GLAutomapFrame, TheFirstRoomsFloorUnderTheLines) {
  EXPECT_TRUE(glgolden::FrameMatches("automap-textured", Draw(true), 640, 400));
}

TEST_F(GLAutomapFrame, TheLinesAlone) { EXPECT_TRUE(glgolden::FrameMatches("automap-lines", Draw(false), 640, 400)); }

}  // namespace
