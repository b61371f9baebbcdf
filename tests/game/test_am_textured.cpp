// The automap's floors: flat sizes, light rows, slices and their equality,
// which subsectors are filled, texel placement and floor rotation.
#include <gtest/gtest.h>

#include <vector>

#include "automap_fixture.h"

namespace {

class TexturedAutomap : public TAutomapTest {
 protected:
  // Full screen, big view, floors only.
  void Open() {
    Start();
    texturedautomap = true;
    AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
    AM_HandleEvent(event_t{ev_keydown, '0', 0, 0});
  }
  // The frame after a fill over `count` slices.
  static std::vector<uint8_t> Fill(int32_t count) {
    ClearFrame(7);
    AM_SelectTexturedWriter();
    AM_DrawTexturedSlices(count);
    return {ScreenBuffers[0], ScreenBuffers[0] + static_cast<size_t>(ScreenWidth) * ScreenHeight};
  }
  // The shade of texel (u, v) of a fixture flat at a light row.
  static uint8_t Shade(int32_t base, int32_t u, int32_t v, int32_t row) {
    const bool cross = u < 2 || v < 2;
    return static_cast<uint8_t>((cross ? base / 4 : base + u / 8 + 8 * (v / 8)) + row);
  }
};

TEST_F(TexturedAutomap, FlatSizesAndLightRows) {
  for (const auto& [length, size] : {std::pair{4096, 64}, {16384, 128}, {65536, 256}, {262144, 512},
                                     {1048576, 1024}, {4194304, 2048}, {8192, 64}, {4100, 64}, {0, 64}})
    EXPECT_EQ(AM_FlatSize(length), size) << length;
  for (const auto& [light, row] : {std::pair{160, 11}, {255, 0}, {0, 31}, {-40, 31}, {300, 0}, {7, 31}, {8, 30}})
    EXPECT_EQ(AM_FloorLightRow(light), row) << light;
}

TEST_F(TexturedAutomap, SlicesCoverTheColumnsBetweenTheEdges) {
  using S = std::vector<std::pair<int32_t, int32_t>>;
  const auto ranges = [](int32_t width, int32_t count) {
    S out;
    for (const amslice_t& s : AM_TexturedSlices(width, count)) out.emplace_back(s.first, s.end);
    return out;
  };
  EXPECT_EQ(ranges(640, 4), (S{{1, 161}, {161, 321}, {321, 481}, {481, 639}}));
  EXPECT_EQ(ranges(640, 2), (S{{1, 321}, {321, 639}}));
  EXPECT_EQ(ranges(640, 1), (S{{1, 639}}));
  EXPECT_EQ(ranges(640, 3).back(), (std::pair{427, 639}));
  // The processor count is clamped: one processor still gives two slices.
  Open();
  usemultithread = true;
  const std::vector<uint8_t> threaded = Fill(1);
  EXPECT_EQ(threaded, Fill(2));
}

TEST_F(TexturedAutomap, AnySliceCountGivesTheSingleSlicesBytes) {
  Open();
  allowautomaprotate = true;
  ship.angle = 0x30000000;  // a turn that cuts triangles across slices
  usemultithread = true;
  const std::vector<uint8_t> single = Fill(1);
  for (int32_t count : {2, 3, 14}) EXPECT_EQ(Fill(count), single) << count;
  // Columns 0 and 639 and rows below the frame area are never written.
  for (int32_t y = 0; y < 400; y++) {
    EXPECT_EQ(single[y * 640], 7) << y;
    EXPECT_EQ(single[y * 640 + 639], 7) << y;
  }
  for (int32_t x = 0; x < 640; x++) EXPECT_EQ(single[318 * 640 + x], 7) << x;
}

TEST_F(TexturedAutomap, TexelsTileFromTheMapOriginLitBySector) {
  Open();
  Fill(1);
  // Room A at light 255 (row 0), room B at 160 (row 11); one pixel is 3,297
  // automap units, so the map point of a pixel is known exactly.
  const auto texel = [](int32_t column, int32_t row, int32_t& u, int32_t& v) {
    const fixed_t x = amstate.window.x + column * amstate.inverse;
    const fixed_t y = amstate.window.y + (318 - row) * amstate.inverse;
    u = (x >> 12) & 63;
    v = 63 - ((y >> 12) & 63);
  };
  for (const auto& [column, row] : {std::pair{100, 100}, {250, 300}, {400, 50}, {600, 200}}) {
    int32_t u = 0, v = 0;
    texel(column, row, u, v);
    const bool roomb = column > 320;
    EXPECT_EQ(Pixel(column, row), Shade(roomb ? 160 : 96, u, 63 - v, roomb ? 11 : 0)) << column << "," << row;
  }
}

TEST_F(TexturedAutomap, TexelsLeftOfTheOriginRunOnFrom63) {
  // Room A reaches 64 units left of x = 0.
  level.vertices[0].x = level.vertices[5].x = -64 * 65536;
  Open();
  Fill(1);
  int32_t column = 0;
  while (amstate.window.x + column * amstate.inverse < -4096) column++;
  const fixed_t x = amstate.window.x + column * amstate.inverse;
  ASSERT_LT(x, 0) << "a column within the unit left of x = 0";
  const int32_t row = 100;
  const fixed_t y = amstate.window.y + (318 - row) * amstate.inverse;
  EXPECT_EQ(Pixel(column, row), Shade(96, 63, (y >> 12) & 63, 0)) << "not a second texel 0";
  const fixed_t next = x + amstate.inverse;
  EXPECT_EQ(Pixel(column + 1, row), Shade(96, (next >> 12) & 63, (y >> 12) & 63, 0));
}

TEST_F(TexturedAutomap, SeenSubsectorsAndTheirOpenNeighboursAreFilled) {
  // Room C beyond B through a split seg, room D apart: neither ever seen.
  TAutomapLevel& l = level;
  const int32_t v2 = 2, v3 = 3;
  const int32_t c0 = l.Vertex(768, 0), c1 = l.Vertex(768, 256);
  const int32_t d0 = l.Vertex(-150, 0), d1 = l.Vertex(-50, 0), d2 = l.Vertex(-50, 100);
  const int32_t sc = l.Sector(0, 255, 0), sd = l.Sector(0, 255, 0);
  const int32_t cb = l.Line(v2, c0, sc, -1, 0), cr = l.Line(c0, c1, sc, -1, 0), ct = l.Line(c1, v3, sc, -1, 0);
  const int32_t da = l.Line(d0, d1, sd, -1, 0), db = l.Line(d1, d2, sd, -1, 0), dc = l.Line(d2, d0, sd, -1, 0);
  l.Subsector(sc, {{v2, cb}, {c0, cr}, {c1, ct}, {v3, -1}});
  l.Subsector(sd, {{d0, da}, {d1, db}, {d2, dc}});
  Start();
  texturedautomap = true;
  AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
  AM_HandleEvent(event_t{ev_keydown, '0', 0, 0});
  const int32_t cx = AM_MapToScreenX(AM_MapUnits(640 * 65536)), cy = AM_MapToScreenY(AM_MapUnits(128 * 65536));
  const int32_t dx = AM_MapToScreenX(AM_MapUnits(-70 * 65536)), dy = AM_MapToScreenY(AM_MapUnits(20 * 65536));
  ASSERT_GT(dx, 0);
  ASSERT_LT(cx, 639);
  Fill(1);
  EXPECT_NE(Pixel(cx, cy), 7) << "filled in the second pass";
  EXPECT_EQ(Pixel(dx, dy), 7) << "touching nothing, never seen";
  // With B unseen too, nothing reaches C.
  for (int32_t line : {1, 2, 3, 6}) level.lines[line].flags = 0;
  Fill(1);
  EXPECT_NE(Pixel(AM_MapToScreenX(AM_MapUnits(100 * 65536)), cy), 7) << "room A still seen";
  EXPECT_EQ(Pixel(AM_MapToScreenX(AM_MapUnits(400 * 65536)), cy), 7);
  EXPECT_EQ(Pixel(cx, cy), 7);
  // The map cheat fills every subsector but those on a never-mapped line.
  automapcheatlevel = 1;
  level.lines[static_cast<size_t>(da)].flags = 0x800;
  Fill(1);
  EXPECT_NE(Pixel(cx, cy), 7);
  EXPECT_NE(Pixel(AM_MapToScreenX(AM_MapUnits(400 * 65536)), cy), 7);
  EXPECT_EQ(Pixel(dx, dy), 7);
  // A seen line flagged 0x800 does not count as seen.
  automapcheatlevel = 0;
  for (line_t& line : level.lines) line.flags = 0;
  level.lines[0].flags = ML_SEEN | 0x800;
  Fill(1);
  EXPECT_EQ(Pixel(AM_MapToScreenX(AM_MapUnits(100 * 65536)), cy), 7);
}

TEST_F(TexturedAutomap, AFloorAngleTurnsTheFlatAboutItsPivot) {
  level.sectors[0].FloorAngle = ANG90;
  level.sectors[0].FloorAngleX = 64 * 65536;
  level.sectors[0].FloorAngleY = 64 * 65536;
  Open();
  Fill(1);
  // The pixel's map point turned by minus the angle minus one unit.
  const int32_t column = 100, row = 200;
  fixed_t x = amstate.window.x + column * amstate.inverse;
  fixed_t y = amstate.window.y + (318 - row) * amstate.inverse;
  AM_RotatePoint(x, y, 64 * 4096, 64 * 4096, ~ANG90);
  const int32_t u = (x >> 12) & 63, v = (y >> 12) & 63;
  EXPECT_EQ(Pixel(column, row), Shade(96, u, v, 0));
  // Turned the other way the picture differs.
  level.sectors[0].FloorAngle = 0;
  const std::vector<uint8_t> plain = Fill(1);
  level.sectors[0].FloorAngle = ANG90;
  EXPECT_NE(Fill(1), plain);
}

TEST_F(TexturedAutomap, ShortFlatsStayBlackAndTheTrueColourWriterLights) {
  level.sectors[1].FloorPicture = 2;  // SHORTF, 1,000 bytes
  Open();
  EXPECT_EQ(Fill(1)[200 * 640 + 500], 7);
  level.sectors[1].FloorPicture = 1;
  // 32-bit: the same texel through the 32-bit light table.
  std::vector<uint32_t> frame32(640 * 400, 0);
  {
    const TKeep<uint32_t*, uint8_t> keep32(ScreenBuffer32, VideoMode);
    ScreenBuffer32 = frame32.data();
    VideoMode = 1;
    AM_SelectTexturedWriter();
    AM_DrawTexturedSlices(1);
  }
  const std::vector<uint8_t> frame8 = Fill(1);
  for (const auto& [column, row] : {std::pair{100, 100}, {500, 200}}) {
    const uint8_t index = frame8[row * 640 + column];
    // Room B's row 11 shade is its index; its colour is Colormaps32's.
    EXPECT_EQ(frame32[row * 640 + column], Colormaps32[index - (column > 320 ? 11 : 0) + (column > 320 ? 11 * 256 : 0)])
        << column;
  }
}

}  // namespace
