// The briefing's outline of the level: the transform and its bounds, the
// colours and filters of the lines, map marks and map texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "briefing_fixture.h"
#include "golden_fixture.h"

namespace {

// Builds the outline of small fixture levels in briefingmap and reads single pixels back against
// positions worked out by hand. The outline tests install a level, call Start and
// TZ_BuildBriefingMap and then check briefingmapbounds, on which the row and column transforms
// depend. The mark and text tests run a script's first tic instead, which leaves both the bounds
// and the drawn strip ready. Install comes first in both, because the outline is taken from the
// installed level.
class BriefingMap : public TBriefingTest {
 protected:
  static uint8_t At(int32_t row, int32_t column) { return briefingmap[row * BRIEFINGMAPCOLUMNS + column]; }
  // The script's first tic over the room.
  void FirstTicInTheRoom(const char* script) {
    room.Install();
    Load(script);
    Tic();
  }
  // Install does not freeze the level: a test may change these sectors or vertices afterwards, and
  // the next build sees the new values.
  TBriefingLevel room = Room();
};

TEST_F(BriefingMap, TheRoomFillsTheStripAcross) {
  room.Install();
  Start(nullptr);
  TZ_BuildBriefingMap();
  EXPECT_EQ(briefingmapbounds.minx, 0);
  EXPECT_EQ(briefingmapbounds.miny, 0);
  EXPECT_EQ(briefingmapbounds.width, 257);
  EXPECT_EQ(briefingmapbounds.height, 129);
  // The scale is level units per pixel in 16.16: 129 units over 100 columns give 129 * 65536 / 100
  // = 84541, cut down. Level x runs up from the last row, so 256 becomes 256 * 65536 / 84541 = 198
  // and row 3999 - 198 = 3801, while y 128 becomes column 99.
  EXPECT_EQ(briefingmapbounds.scale, 84541);
  EXPECT_EQ(TZ_BriefingMapRow(0), 3999);
  EXPECT_EQ(TZ_BriefingMapColumn(0), 0);
  EXPECT_EQ(TZ_BriefingMapRow(256), 3801);
  EXPECT_EQ(TZ_BriefingMapColumn(128), 99);
  for (const auto& [row, column] : {std::pair{3999, 0}, {3999, 99}, {3801, 0}, {3801, 99}, {3900, 0}, {3999, 50}})
    EXPECT_EQ(At(row, column), FIXTURERED) << row << "," << column;
  EXPECT_EQ(At(3900, 50), 0);
  EXPECT_EQ(At(3800, 50), 0);
}

TEST_F(BriefingMap, SectorTransformsAndTruncationMoveTheBounds) {
  for (sector_t& s : room.sectors) {
    s.xadd = 100;  // (x - 100) x 2, (y + 10) x -1
    s.xmul = 2;
    s.yadd = -10;
    s.ymul = -1;
  }
  room.Install();
  Start(nullptr);
  TZ_BuildBriefingMap();
  // x from 0 to 256 becomes -200 to 312, hence 513 wide; y from 0 to 128 becomes -10 to -138, so
  // the negative factor swaps which end is the minimum.
  EXPECT_EQ(briefingmapbounds.minx, -200);
  EXPECT_EQ(briefingmapbounds.width, 513);
  EXPECT_EQ(briefingmapbounds.miny, -138);
  EXPECT_EQ(briefingmapbounds.height, 129);
  // The truncating division: -65537 >> 16 would be -2.
  room.vertices[0].x = -65537;
  // The vertex cuts to -1, and (-1 - 100) * 2 = -202; rounding down to -2 would give -204.
  TZ_BuildBriefingMap();
  EXPECT_EQ(briefingmapbounds.minx, -202);
  // Extreme values overflow nothing and still give an outline.
  for (sector_t& s : room.sectors) {
    s.xadd = s.yadd = std::numeric_limits<int32_t>::min();
    s.xmul = s.ymul = std::numeric_limits<int32_t>::max();
  }
  TZ_BuildBriefingMap();
  EXPECT_GT(briefingmapbounds.scale, 0);
  EXPECT_EQ(TZ_BriefingMapRow(briefingmapbounds.minx), 3999);
  EXPECT_EQ(std::count(briefingmap, briefingmap + sizeof briefingmap, FIXTURERED) > 0, true);
}

TEST_F(BriefingMap, TwoRoomsShowWallsDoorsAndHiddenParts) {
  TBriefingLevel rooms = TwoRooms();
  rooms.Install();
  Start(nullptr);
  TZ_BuildBriefingMap();
  EXPECT_EQ(briefingmapbounds.minx, 0) << "a line hidden from the maps does not widen the bounds";
  EXPECT_EQ(briefingmapbounds.width, 2049);
  // A height of 513 units gives 513 * 65536 / 100 = 336199, so x 2048 lies 399 rows up, on row
  // 3600. Row 3599 must therefore be blank, and the golden picture needs just the last 400 rows.
  EXPECT_EQ(briefingmapbounds.scale, 336199);
  const struct {
    int32_t x, y;
    uint8_t colour;
    const char* what;
  } points[] = {
      {1024, 256, FIXTUREBLUE, "the door, two-sided"},
      {2048, 400, FIXTURERED, "a two-sided line into a hidden sector"},
      {2048, 100, FIXTURERED, "a one-sided wall"},
      {1700, 250, 0, "the wall of a hidden sector"},
      {1500, 300, 0, "flag 0x800"},
      {1500, 200, 0, "the briefing-ignore flag"},
  };
  for (const auto& p : points)
    EXPECT_EQ(At(TZ_BriefingMapRow(p.x), TZ_BriefingMapColumn(p.y)), p.colour) << p.what;
  for (int32_t column = 0; column < BRIEFINGMAPCOLUMNS; column++) EXPECT_EQ(At(3599, column), 0);
  ExpectGolden("briefing_strip", briefingmap + 3600 * BRIEFINGMAPCOLUMNS, BRIEFINGMAPCOLUMNS, 400);
}

TEST_F(BriefingMap, MarksAreCrossesClampedToTheImage) {
  // The second mark sits on row 3999, column 0, where row and column are clamped separately: the
  // arm end at +2, +2 lands on (3999, 2) and the one at -2, -2 on (3997, 0).
  FirstTicInTheRoom("POINTMAP 100 50 63 0 0\nPOINTMAP 0 0 0 0 63\nWAITACTION\n");
  const int32_t row = TZ_BriefingMapRow(100), column = TZ_BriefingMapColumn(50);
  ASSERT_EQ(row, 3922);
  ASSERT_EQ(column, 38);
  int32_t marked = 0;
  // The window is one pixel wider than the mark on each side, so an arm that is too long fails
  // too. Two diagonals of five pixels share the centre, which makes nine.
  for (int32_t r = row - 3; r <= row + 3; r++)
    for (int32_t c = column - 3; c <= column + 3; c++) {
      const bool cross = std::abs(r - row) <= 2 && std::abs(r - row) == std::abs(c - column);
      EXPECT_EQ(At(r, c), cross ? FIXTURERED : 0) << r << "," << c;
      marked += cross;
    }
  EXPECT_EQ(marked, 9);
  // At the corner the arms pile up on the last row and the first column.
  for (const auto& [r, c] : {std::pair{3999, 0}, {3999, 1}, {3999, 2}, {3998, 1}, {3997, 2}, {3997, 0}})
    EXPECT_EQ(At(r, c), FIXTUREBLUE) << r << "," << c;
  EXPECT_EQ(briefingcommands[0].active, 0);
  EXPECT_EQ(briefingcommands[1].active, 0);
}

TEST_F(BriefingMap, TextBoxesBlankTheStripAndStopAtItsEdge) {
  FirstTicInTheRoom("MAPPRINT 100 120 AB\nMAPPRINT 200 0 A\nWAITACTION\n");
  const int32_t top = TZ_BriefingMapRow(100), column = TZ_BriefingMapColumn(120);
  ASSERT_EQ(top, 3922);
  ASSERT_EQ(column, 93);
  EXPECT_EQ(At(top, 99), 0) << "the wall under the box is blanked";
  EXPECT_EQ(At(top + 1, 92), 0);
  EXPECT_EQ(At(top + 1, 93), 'A');
  EXPECT_EQ(At(top + 6, 97), 'A');
  EXPECT_EQ(At(top + 7, 93), 0) << "the box is the text's height and two rows";
  EXPECT_EQ(At(top + 8, 99), FIXTURERED);
  // Column 0 carries the wall at y 0, so a box or glyph running past column 99 would overwrite red
  // here.
  for (int32_t r = top; r <= top + 8; r++) EXPECT_EQ(At(r, 0), FIXTURERED) << "nothing wraps into the next row";
  const int32_t second = TZ_BriefingMapRow(200);
  // Text placed at column 0 moves one to the right, because the blank margin takes the first
  // column; at column 93 the margin fitted into 92.
  EXPECT_EQ(At(second + 1, 0), 0) << "the column left of the text is blank";
  EXPECT_EQ(At(second + 1, 1), 'A');
}

TEST_F(BriefingMap, WithoutLinesMarksAndTextsAreDoneAndTheStripStaysEmpty) {
  using L = TBriefingLevel::TLine;
  // The first line has flag 0x800 and the second has -1 on both sides, so neither counts for the
  // bounds and the scale stays 0. The commands must still complete, or the script would not
  // finish.
  TBriefingLevel hidden({0}, {L{0, 0, 100, 0, 0, -1, 0x800}, L{0, 0, 0, 100, -1, -1}});
  hidden.Install();
  Load("POINTMAP 100 50 63 0 0\nMAPPRINT 10 10 AB\n");
  Tic();
  EXPECT_TRUE(briefingframe.finished);
  EXPECT_EQ(briefingmapbounds.scale, 0);
  EXPECT_EQ(std::count(briefingmap, briefingmap + sizeof briefingmap, 0), static_cast<int64_t>(sizeof briefingmap));
}

}  // namespace
