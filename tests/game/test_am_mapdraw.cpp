// What the automap draws: the frame positions of the level, the grid, wall
// colours, the overlay's bounds, marks, arrows, objects, and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/m_sha1.h"
#include "automap_fixture.h"
#include "golden_fixture.h"

namespace {

class AutomapDraw : public TAutomapTest {
 protected:
  // Full screen, big view, centred on the ship.
  void OpenBigView() {
    Start();
    AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
    AM_HandleEvent(event_t{ev_keydown, '0', 0, 0});
    ClearFrame(7);
  }
  // The colours on the frame row, by column.
  static std::vector<int32_t> ColumnsOf(int32_t row, uint8_t colour) {
    std::vector<int32_t> found;
    for (int32_t x = 0; x < ScreenWidth; x++)
      if (Pixel(x, row) == colour) found.push_back(x);
    return found;
  }
};

TEST_F(AutomapDraw, TheBigViewPlacesTheLevelTheGridAndTheShip) {
  OpenBigView();
  automapgrid = true;
  level.lines[6].flags = 0;  // leave the shared line out, so the grid shows there
  AM_DrawMap();
  // The corners of the level.
  for (const auto& [x, y] : {std::pair{2, 0}, {638, 0}}) EXPECT_EQ(Pixel(x, y), 232) << x << "," << y;
  EXPECT_EQ(AM_MapToScreenX(0), 2);
  EXPECT_EQ(AM_MapToScreenX(2097152), 638);
  EXPECT_EQ(AM_MapToScreenY(0), 318);
  EXPECT_EQ(AM_MapToScreenY(1048576), 0);
  // Row 318 is the status bar's: the bottom wall is clipped away.
  EXPECT_EQ(Pixel(100, 318), 7);
  EXPECT_EQ(Pixel(100, 317), BlackColorIndex) << "the frame area is cleared";
  // Grid columns and the row at 128 units.
  EXPECT_EQ(ColumnsOf(100, 40), (std::vector<int32_t>{161, 320, 479}));
  EXPECT_EQ(Pixel(100, 159), 40);
  EXPECT_EQ(Pixel(2, 100), 232) << "the walls over the grid";
  // The centre dot over the arrow.
  EXPECT_EQ(Pixel(320, 159), 32);
  EXPECT_EQ(Pixel(320, 150), 255) << "the arrow points north";
  EXPECT_EQ(Pixel(320, 168), 255);
  // The rest of the screen is untouched.
  EXPECT_EQ(Pixel(5, 399), 7);
}

TEST_F(AutomapDraw, WallColoursFollowTheLineAndTheCheat) {
  OpenBigView();
  struct TCase {
    int16_t flags;
    int16_t special;
    bool twosided;
    int32_t cheat;
    bool computermap;
    int32_t colour;  // 0: not drawn
  };
  const TCase cases[] = {
      {ML_SEEN, 0, false, 0, false, 232},          {ML_SEEN, 39, true, 0, false, 236},
      {ML_SEEN | 0x20, 0, true, 0, false, 232},    {ML_SEEN, 0, true, 0, false, 0},
      {0, 0, true, 1, false, 32},                  {0, 0, false, 0, false, 0},
      {0, 0, false, 0, true, 35},                  {0x80, 0, false, 0, true, 0},
      {ML_SEEN | 0x80, 0, false, 0, false, 0},     {ML_SEEN | 0x80, 0, false, 1, false, 232},
      {ML_SEEN | 0x800, 0, false, 2, false, 0},    {0x800, 0, false, 0, true, 0},
  };
  // One line at x = 128 units across room A, column 161.
  NumLines = 1;
  vertex_t ends[2] = {{128 * 65536, 16 * 65536, 0}, {128 * 65536, 240 * 65536, 0}};
  for (const TCase& c : cases) {
    line_t& line = level.lines[0];
    line = {};
    line.Vertex1 = &ends[0];
    line.Vertex2 = &ends[1];
    line.flags = c.flags;
    line.Special = c.special;
    line.FrontSector = &level.sectors[0];
    line.BackSector = c.twosided ? &level.sectors[0] : nullptr;
    automapcheatlevel = c.cheat;
    players[0].powers[pw_allmap] = c.computermap;
    ClearFrame();
    AM_DrawMap();
    EXPECT_EQ(Pixel(161, 100), c.colour ? c.colour : BlackColorIndex) << c.flags << " " << c.special << " " << c.cheat;
  }
  // Floors differ: 80; only ceilings: 132.
  automapcheatlevel = 0;
  level.lines[0].flags = ML_SEEN;
  level.lines[0].BackSector = &level.sectors[1];
  AM_DrawMap();
  EXPECT_EQ(Pixel(161, 100), 80);
  level.sectors[1].FloorHeight = level.sectors[0].FloorHeight;
  level.sectors[1].CeilingHeight += 65536;
  AM_DrawMap();
  EXPECT_EQ(Pixel(161, 100), 132);
}

TEST_F(AutomapDraw, TheOverlayStaysInsideTheViewWindow) {
  Start();
  const TKeep<int32_t, int32_t, int32_t, int32_t> keep(viewwindowx, viewwindowy, viewwidth, viewheight);
  viewwindowx = 160;
  viewwindowy = 59;
  viewwidth = 320;
  viewheight = 200;
  automapgrid = true;
  automapcheatlevel = 1;
  AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
  AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
  ASSERT_EQ(automapmode, 2);
  AM_HandleEvent(event_t{ev_keydown, '0', 0, 0});
  // Marks just inside the window and across its left and bottom edges.
  const auto mapx = [](int32_t column) { return amstate.window.x + (column + 1) * amstate.inverse; };
  const auto mapy = [](int32_t row) { return amstate.window.y + (318 - row) * amstate.inverse; };
  amstate.marks[0] = {mapx(200), mapy(100)};
  amstate.marks[1] = {mapx(158), mapy(100)};
  amstate.marks[2] = {mapx(300), mapy(255)};
  ClearFrame();
  AM_DrawMap();
  EXPECT_EQ(Pixel(AM_MapToScreenX(amstate.marks[0].x) + 1, AM_MapToScreenY(amstate.marks[0].y) + 1), 200);
  int32_t drawn = 0;
  for (int32_t y = 0; y < ScreenHeight; y++)
    for (int32_t x = 0; x < ScreenWidth; x++) {
      if (Pixel(x, y) == 0) continue;
      drawn++;
      EXPECT_TRUE(y > 59 && y < 259 && x > 160 && x < 480) << x << "," << y;
    }
  EXPECT_GT(drawn, 300) << "the grid and the walls inside";
  EXPECT_EQ(Pixel(320, 159), 32);
  EXPECT_EQ(Pixel(161, 100), 40) << "the grid column just inside";
  EXPECT_EQ(Pixel(160, 100), 0) << "the view window's first column";
}

TEST_F(AutomapDraw, MarksArrowsAndObjects) {
  OpenBigView();
  // A mark at the centre of room B and one near the right edge (not drawn).
  amstate.marks[4] = {1572864, 524288};
  amstate.marks[5] = {2097152, 524288};
  AM_DrawMap();
  const int32_t mx = AM_MapToScreenX(1572864), my = AM_MapToScreenY(524288);
  // DOSSA052, 3 x 4, zoomed 2.0 at 400 rows.
  EXPECT_EQ(Pixel(mx, my), 204);
  EXPECT_EQ(Pixel(mx + 5, my + 7), 204);
  EXPECT_EQ(Pixel(mx + 6, my), BlackColorIndex);
  EXPECT_EQ(Pixel(638 - 2, my), BlackColorIndex) << "x beyond width - 5";
  // The cheat arrow from level 1: its extra strokes behind the tip.
  ClearFrame();
  automapcheatlevel = 1;
  AM_DrawMap();
  const int32_t cheatpixels = static_cast<int32_t>(std::count(ScreenBuffers[0], ScreenBuffers[0] + 640 * 318, 255));
  ClearFrame();
  automapcheatlevel = 0;
  AM_DrawMap();
  const int32_t plain = static_cast<int32_t>(std::count(ScreenBuffers[0], ScreenBuffers[0] + 640 * 318, 255));
  EXPECT_GT(cheatpixels, plain);
  // Objects at level 2, by the table's first matching row.
  struct TCase {
    uint32_t flags, flags2, flags3;
    int32_t health;
    uint8_t colour;
    bool cross;
  };
  const TCase cases[] = {{MF_SPECIAL, MF2_EX_FRIEND, 0, 0, BlueColorIndex, false},
                         {MF_COUNTKILL, 0, 0, 10, YellowColorIndex, false},
                         {MF_COUNTKILL, 0, 0, 0, GreenColorIndex, false},
                         {0, 0, MF3_EX_CUSTOMPICKUP, 0, WhiteColorIndex, false},
                         {MF_MISSILE, 0, 0, 0, LightRedColorIndex, false},
                         {0, 0, MF3_EX_AMFORCEFIELD, 0, BlueColorIndex, true},
                         {0, 0, MF3_EX_AMTELEPORTFOG, 0, YellowColorIndex, true},
                         {0, MF2_EX_DONTDRAW, 0, 0, GreyColorIndex, false}};
  automapcheatlevel = 2;
  mobj_t thing{};
  thing.x = 128 * 65536;
  thing.y = 64 * 65536;
  level.sectors[0].thinglist = &thing;
  thing.sectornext = &thing;  // a list that runs into itself still ends
  // The shapes are 16 units to the tip: the centre of a cross, the tip of
  // a triangle.
  const int32_t tx = AM_MapToScreenX(AM_MapUnits(thing.x)), ty = AM_MapToScreenY(AM_MapUnits(thing.y));
  ASSERT_EQ(tx, 161);
  const int32_t tipx = AM_MapToScreenX(AM_MapUnits(thing.x) + 65536);
  for (const TCase& c : cases) {
    thing.flags = c.flags;
    thing.flags2_ex = c.flags2;
    thing.flags3_ex = c.flags3;
    thing.health = c.health;
    ClearFrame();
    AM_DrawMap();
    EXPECT_EQ(Pixel(c.cross ? tx : tipx, ty), c.colour) << c.flags << " " << c.flags2 << " " << c.flags3;
  }
  level.sectors[0].thinglist = nullptr;
}

TEST_F(AutomapDraw, NetworkArrowsByPlayerAndDeathmatch) {
  OpenBigView();
  config_netgame = true;
  mobj_t other{};
  other.x = 128 * 65536;
  other.y = 128 * 65536;
  players[1].mo = &other;
  playeringame[1] = true;
  const int32_t ox = AM_MapToScreenX(AM_MapUnits(other.x)), oy = AM_MapToScreenY(AM_MapUnits(other.y));
  AM_DrawMap();
  EXPECT_EQ(Pixel(320, 165), 112);
  EXPECT_EQ(Pixel(ox, oy), 32);
  players[1].powers[pw_invisibility] = 1;
  AM_DrawMap();
  EXPECT_EQ(Pixel(ox, oy), 26);
  ClearFrame();
  deathmatch = 1;
  AM_DrawMap();
  EXPECT_EQ(Pixel(ox, oy), BlackColorIndex) << "only one's own arrow in deathmatch";
  EXPECT_EQ(Pixel(320, 165), 112);
  config_netgame = false;
  playeringame[1] = false;
}

TEST_F(AutomapDraw, RotationTurnsTheMapAboutTheShip) {
  OpenBigView();
  allowautomaprotate = true;
  ship.angle = 0;  // facing east: the map turns a quarter, east up
  AM_DrawMap();
  // The level's top wall (y = 256) turns to the ship's left, 128 units
  // away; its left wall (x = 0) turns below the frame area.
  EXPECT_EQ(Pixel(161, 250), 232);
  // FixedMul's flooring moves the far end a column.
  EXPECT_TRUE(Pixel(160, 60) == 232 || Pixel(161, 60) == 232);
  EXPECT_EQ(Pixel(2, 100), BlackColorIndex) << "nothing where x = 0 was";
  EXPECT_EQ(Pixel(320, 150), 255) << "the arrow still points up";
}

TEST_F(AutomapDraw, AFrameOfAnotherSizeSetsTheMapUpAgain) {
  Start();
  AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
  texturedautomap = true;
  ScreenWidth = 320;
  ScreenHeight = 200;
  AM_DrawMap();
  EXPECT_EQ(amstate.framewidth, 320);
  EXPECT_EQ(amstate.frameheight, 159);
  EXPECT_FALSE(amstate.stopped);
  // Closed by a display change but still shown: opened again.
  AM_Close();
  AM_DrawMap();
  EXPECT_FALSE(amstate.stopped);
}

TEST_F(AutomapDraw, GoldenLinesAndTexturedFloors) {
  OpenBigView();
  automapgrid = true;
  ClearFrame();
  AM_DrawMap();
  EXPECT_EQ(Pixel(320, 100), 80) << "the shared line: floors differ";
  ExpectGolden("automap_lines", ScreenBuffers[0], 640, 400);
  texturedautomap = true;
  ClearFrame();
  AM_DrawMap();
  ExpectGolden("automap_textured", ScreenBuffers[0], 640, 400);
  // The true-colour frame of the same map.
  std::vector<uint32_t> frame32(640 * 400, 0);
  std::vector<uint32_t> read(frame32.size());
  {
    const TKeep<uint32_t*, uint8_t> keep32(ScreenBuffer32, VideoMode);
    ScreenBuffer32 = frame32.data();
    VideoMode = 1;
    AM_DrawMap();
    I_ReadScreen32(read.data());
  }
  EXPECT_EQ(read[100 * 640 + 320] & 0xFFFFFF, Palette32[80] & 0xFFFFFF);
  EXPECT_EQ(SHA1HexText(SHA1BufferText(read.data(), static_cast<int64_t>(read.size() * 4))),
            "26ebb33e9b729cfc835800646cc9f6a96df87298");
}

}  // namespace
