/*
 * Builds block maps from small and random maps and compares the whole array, word for word, with
 * one made by a plainer second construction. The array holds the origin x and y, width and height,
 * then an offset for each cell, then the cells' lists: a 0, the line numbers in falling order, and
 * -1. Build loads a map and returns that array, and Cell reads one list from it. Further tests
 * scan boxes through the two line iterators, which must offer the same lines in the same order,
 * and check how 64-bit offsets become cell numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "world/p_blockboxes.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_maputl.h"
#include "world_fixture.h"

namespace {

class BlockMapTest : public TWorldTest {
 protected:
  // The whole array as built for the map's vertices and lines.
  std::vector<int32_t> Build(const TMapBuilder& map) {
    LoadLines(map);
    P_LoadBlockMap();
    const int32_t cells = BlockMapLump[2] * BlockMapLump[3];
    // The array does not store its own length, so it is taken from the farthest -1 that a cell's
    // list reaches.
    int32_t words = 4 + cells;
    for (int32_t c = 0; c < cells; c++) {
      int32_t i = BlockMapLump[4 + c];
      while (BlockMapLump[i] != -1) i++;
      words = std::max(words, i + 1);
    }
    return {BlockMapLump, BlockMapLump + words};
  }

  // The + 1 steps over the 0 that opens each list; a 0 after it is line number 0.
  static std::vector<int32_t> Cell(const std::vector<int32_t>& bmap, int32_t cell) {
    std::vector<int32_t> lines;
    for (int32_t i = bmap[static_cast<size_t>(4 + cell)] + 1; bmap[static_cast<size_t>(i)] != -1; i++)
      lines.push_back(bmap[static_cast<size_t>(i)]);
    return lines;
  }
};

// The building steps written out plainly: per-cell vectors searched before
// every insert, each crossing rule on its own.
std::vector<int32_t> OracleBlockMap(const std::vector<TMapVertex>& verts, const std::vector<TMapLine>& lines) {
  int32_t minx = verts[0].x, maxx = verts[0].x, miny = verts[0].y, maxy = verts[0].y;
  for (const TMapVertex& v : verts) {
    minx = std::min<int32_t>(minx, v.x);
    maxx = std::max<int32_t>(maxx, v.x);
    miny = std::min<int32_t>(miny, v.y);
    maxy = std::max<int32_t>(maxy, v.y);
  }
  // A vertex exactly on a cell edge needs the next cell too: a span of 256 gives 3 columns, one of
  // 127 gives 1.
  const int32_t width = (maxx - minx + 128) >> 7;
  const int32_t height = (maxy - miny + 128) >> 7;
  std::vector<std::vector<int32_t>> cells(static_cast<size_t>(width * height), std::vector<int32_t>{-1});
  for (int32_t n = 0; n < static_cast<int32_t>(lines.size()); n++) {
    const int32_t x1 = verts[lines[n].v1].x, y1 = verts[lines[n].v1].y;
    const int32_t x2 = verts[lines[n].v2].x, y2 = verts[lines[n].v2].y;
    const int32_t dx = x2 - x1, dy = y2 - y1;
    // Inserting at the front of a list that begins as just -1 keeps the end mark last and the
    // highest line number first. Several rules below can name the same cell, hence the search.
    auto add = [&](int32_t c, int32_t r) {
      std::vector<int32_t>& list = cells[static_cast<size_t>(r * width + c)];
      if (std::find(list.begin(), list.end(), n) == list.end()) list.insert(list.begin(), n);
    };
    // The cells of both ends. A line of no length gets nothing more, since dx and dy are both 0.
    add((x1 - minx) >> 7, (y1 - miny) >> 7);
    add((x2 - minx) >> 7, (y2 - miny) >> 7);
    if (dx != 0) {
      for (int32_t k = 0; k < width; k++) {
        const int32_t x = minx + 128 * k;
        // Product of two map spans, each up to 65535, which can pass 32 bits. Crossings beyond the
        // line's ends or the map's rows are computed as well and dropped below.
        const auto y = static_cast<int32_t>(y1 + int64_t{dy} * (x - x1) / dx);
        const int32_t r = (y - miny) >> 7;
        if (r < 0 || r > height - 1 || x < std::min(x1, x2) || x > std::max(x1, x2)) continue;
        add(k, r);
        // The crossing falls on a cell corner, where the neighbours to add depend on the line's
        // slope.
        const bool boundary = (y - miny) % 128 == 0;
        if (!boundary && k > 0 && std::min(x1, x2) < x) add(k - 1, r);
        // Differing signs mean a falling line, which passes the corner through the cells below and
        // to the left. A rising one comes from the diagonal cell, added further down. For a
        // horizontal line the sign is that of dx alone, so its direction decides which rule
        // applies.
        if (boundary && (dx ^ dy) < 0) {
          if (r > 0 && std::min(y1, y2) < y) add(k, r - 1);
          if (k > 0 && std::min(x1, x2) < x) add(k - 1, r);
        }
        if (boundary && (dx ^ dy) > 0 && r > 0 && k > 0 && std::min(x1, x2) < x) add(k - 1, r - 1);
      }
    }
    // The same for the horizontal cell edges, with the cell below in place of the cell to the
    // left.
    if (dy != 0) {
      for (int32_t k = 0; k < height; k++) {
        const int32_t y = miny + 128 * k;
        const auto x = static_cast<int32_t>(x1 + int64_t{dx} * (y - y1) / dy);
        const int32_t c = (x - minx) >> 7;
        if (c < 0 || c > width - 1 || y < std::min(y1, y2) || y > std::max(y1, y2)) continue;
        add(c, k);
        const bool boundary = (x - minx) % 128 == 0;
        if (!boundary && k > 0 && std::min(y1, y2) < y) add(c, k - 1);
        if (boundary && (dx ^ dy) < 0) {
          if (k > 0 && std::min(y1, y2) < y) add(c, k - 1);
          if (c > 0 && std::min(x1, x2) < x) add(c - 1, k);
        }
        if (boundary && dx == 0 && k > 0 && std::min(y1, y2) < y) add(c, k - 1);
        // A vertical line takes no diagonal cell.
        if (boundary && dx != 0 && (dx ^ dy) > 0 && c > 0 && k > 0 && std::min(y1, y2) < y) add(c - 1, k - 1);
      }
    }
  }
  std::vector<int32_t> out{minx, miny, width, height};
  int32_t offset = width * height + 4;
  for (auto& list : cells) {
    // The leading 0 goes in before the size is taken, so that the next offset counts it. Offsets
    // are in words from the start of the array.
    list.insert(list.begin(), 0);
    out.push_back(offset);
    offset += static_cast<int32_t>(list.size());
  }
  for (const auto& list : cells) out.insert(out.end(), list.begin(), list.end());
  return out;
}

// The only offset is 5: four header words and one cell entry. BlockMap points at the offsets, past
// the header.
TEST_F(BlockMapTest, SmallSquareIsOneCell) {
  EXPECT_EQ(Build(Square(64)), (std::vector<int32_t>{0, 0, 1, 1, 5, 0, 3, 2, 1, 0, -1}));
  EXPECT_EQ(BlockMap, BlockMapLump + 4);
  EXPECT_EQ(BlockMapOrgX, 0);
  EXPECT_EQ(BlockMapWidth, 1);
  EXPECT_EQ(BlockMapCells, 1);
  EXPECT_EQ(Z_BlockInfo(BlockThings).size, static_cast<int32_t>(sizeof(blockthings_t)));
  EXPECT_EQ(BlockThings[0].count, 0);
}

TEST_F(BlockMapTest, LargeSquareEntersTheNamedCells) {
  TMapBuilder map;
  map.AddPolygon({{0, 0}, {0, 256}, {256, 256}, {256, 0}});
  const std::vector<int32_t> bmap = Build(map);
  ASSERT_GE(bmap.size(), 13u);
  EXPECT_EQ(std::vector<int32_t>(bmap.begin(), bmap.begin() + 13),
            (std::vector<int32_t>{0, 0, 3, 3, 13, 17, 20, 24, 28, 31, 34, 38, 41}));
  EXPECT_EQ(Cell(bmap, 3), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Cell(bmap, 4), (std::vector<int32_t>{1}));
  EXPECT_EQ(Cell(bmap, 5), (std::vector<int32_t>{2}));
  EXPECT_EQ(bmap, OracleBlockMap(map.vertices, map.lines));
}

TEST_F(BlockMapTest, OriginIsTheSmallestVertexAndEmptyCellsHoldZeroAndEnd) {
  TMapBuilder map;
  map.AddPolygon({{-300, -50}, {-300, 400}, {-290, 400}});
  const std::vector<int32_t> bmap = Build(map);
  EXPECT_EQ(bmap[0], -300);
  EXPECT_EQ(bmap[1], -50);
  EXPECT_EQ(bmap[2], 1);
  EXPECT_EQ(bmap[3], (450 + 128) >> 7);
  // The header keeps the origin in whole map units, the variable in 16.16.
  EXPECT_EQ(BlockMapOrgX, -300 * FRACUNIT);
  EXPECT_EQ(BlockMapOrgY, -50 * FRACUNIT);
  EXPECT_EQ(bmap, OracleBlockMap(map.vertices, map.lines));
  TMapBuilder wide;
  wide.AddPolygon({{0, 0}, {1000, 0}, {0, 10}});
  const std::vector<int32_t> far = Build(wide);
  // Cell (4, 0) lies under the long lines; cell 7 of row 0 holds lines 0 and 1.
  EXPECT_EQ(Cell(far, 7), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(far, OracleBlockMap(wide.vertices, wide.lines));
}

// Thirty lines, some of no length and some axis-parallel, between vertices
// of which half lie on cell corners (lines cross corners exactly), over a
// span that grows with the round.
TMapBuilder RandomLines(std::mt19937& rng, int round) {
  TMapBuilder map;
  map.AddSector();
  map.AddSide(0);
  const int span = round % 3 == 0 ? 600 : round % 3 == 1 ? 2000 : 40000;
  std::uniform_int_distribution<int> coord(-span / 2, span / 2);
  std::uniform_int_distribution<int> grid(-span / 256, span / 256);
  const int nv = 4 + round % 20;
  for (int i = 0; i < nv; i++) {
    if (i % 2) map.AddVertex(static_cast<int16_t>(grid(rng) * 128), static_cast<int16_t>(grid(rng) * 128));
    else map.AddVertex(static_cast<int16_t>(coord(rng)), static_cast<int16_t>(coord(rng)));
  }
  std::uniform_int_distribution<int> pick(0, nv - 1);
  for (int i = 0; i < 30; i++) {
    TMapLine line;
    line.v1 = static_cast<uint16_t>(pick(rng));
    line.v2 = static_cast<uint16_t>(i % 5 == 0 ? line.v1 : pick(rng));
    if (i % 7 == 0) {  // axis-parallel
      const TMapVertex a = map.vertices[line.v1];
      // An odd i keeps the x and gives a vertical line, an even one keeps the y.
      line.v2 = static_cast<uint16_t>(map.AddVertex(i % 2 ? a.x : static_cast<int16_t>(coord(rng)),
                                                    i % 2 ? static_cast<int16_t>(coord(rng)) : a.y));
    }
    map.AddLine(line);
  }
  return map;
}

TEST_F(BlockMapTest, MatchesTheOracleOverRandomLineSets) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 60; round++) {
    const TMapBuilder map = RandomLines(rng, round);
    const std::vector<int32_t> bmap = Build(map);
    ASSERT_EQ(bmap, OracleBlockMap(map.vertices, map.lines)) << "round " << round;
    const int32_t cells = bmap[2] * bmap[3];
    for (int32_t c = 0; c < cells; c++) {
      const int32_t at = bmap[static_cast<size_t>(4 + c)];
      ASSERT_EQ(bmap[static_cast<size_t>(at)], 0);
      const std::vector<int32_t> list = Cell(bmap, c);
      // Sorted when read backwards, so the numbers fall; the next check rules out a line entered
      // twice.
      ASSERT_TRUE(std::is_sorted(list.rbegin(), list.rend())) << "cell " << c;
      ASSERT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << "cell " << c;
    }
    Z_FreeTags(ZONE_LEVEL, 99);
  }
}

// What a scan of the cells under a box offers, line by line, and where a
// function that refuses the stop-th line it is offered ends each cell.
std::vector<int32_t> Offered;
// At -1 nothing is refused, as a count never equals it.
int32_t StopAt = -1;
// The count runs over the whole scan, not per cell. Once a cell has ended early, its -1 entry
// moves the count past StopAt, so only one line is refused.
bool Record(line_t* line) {
  Offered.push_back(static_cast<int32_t>(line - Lines));
  return static_cast<int32_t>(Offered.size()) != StopAt;
}
// The iterators' function receives nothing but the line, so the box has to reach it this way.
const fixed_t* ScanBox = nullptr;
bool RecordMeeting(line_t* line) {
  const fixed_t* b = line->bbox;
  // A box that only touches a line's box does not meet it. Returning true passes over the line
  // without ending the cell or counting it.
  if (ScanBox[BOXRIGHT] <= b[BOXLEFT] || ScanBox[BOXLEFT] >= b[BOXRIGHT] || ScanBox[BOXTOP] <= b[BOXBOTTOM] ||
      ScanBox[BOXBOTTOM] >= b[BOXTOP])
    return true;
  return Record(line);
}

std::vector<int32_t> Scan(const fixed_t* box, bool meeting) {
  Offered.clear();
  ScanBox = box;
  // A new stamp for every scan, so that lines marked by the previous one are offered again.
  ++checkstamp;
  const blockrange_t cells = P_BlockRangeOfBox(box);
  // One cell more on each side than the box needs, which must offer the same from both iterators.
  for (int32_t column = cells.left - 1; column <= cells.right + 1; column++)
    for (int32_t row = cells.bottom - 1; row <= cells.top + 1; row++)
      if (!(meeting ? P_IterateBlockLinesMeeting(column, row, box, Record)
                    : P_IterateBlockLines(column, row, RecordMeeting)))
        Offered.push_back(-1);
  return Offered;
}

TEST_F(BlockMapTest, AScanForABoxOffersTheLinesMeetingItInListOrder) {
  std::mt19937 rng(20261218);
  int32_t offered = 0;
  for (int round = 0; round < 30; round++) {
    Build(RandomLines(rng, round));
    const int32_t left = BlockMapOrgX >> FRACBITS, bottom = BlockMapOrgY >> FRACBITS;
    std::uniform_int_distribution<int> xs(left, left + BlockMapWidth * 128);
    std::uniform_int_distribution<int> ys(bottom, bottom + BlockMapHeight * 128);
    std::uniform_int_distribution<int> size(0, 300);
    for (int b = 0; b < 40; b++) {
      const fixed_t x = xs(rng) * FRACUNIT, y = ys(rng) * FRACUNIT;
      // The added 0 to 2 fractions put some box edges just off whole units.
      const fixed_t r = size(rng) * FRACUNIT + b % 3;
      const fixed_t box[4] = {y + r, y - r, x - r, x + r};
      StopAt = b % 4 == 0 ? 2 : -1;
      const std::vector<int32_t> plain = Scan(box, false);
      ASSERT_EQ(Scan(box, true), plain) << "round " << round << ", box " << b;
      offered += static_cast<int32_t>(plain.size());
    }
    Z_FreeTags(ZONE_LEVEL, 99);
  }
  // Two empty results are equal as well, so this makes sure that lines were really compared.
  EXPECT_GT(offered, 100);
}

// A cell is 128 units in 16.16, hence the shift of 23. Cell numbers at or below the limit are
// taken modulo 512: -300 becomes 212, while -256 stays above -257 and is kept. With 297 columns
// the limit rises to -215, which itself wraps to 297, just past the last column.
TEST_F(BlockMapTest, SixtyFourBitOffsetsWrapBelowTheLimit) {
  TMapBuilder narrow;
  narrow.AddPolygon({{0, 0}, {1200, 0}, {0, 40}});
  Build(narrow);
  ASSERT_EQ(BlockMapWidth, 10);
  EXPECT_EQ(BlockMapColumnLimit, -257);
  EXPECT_EQ(P_BlockMapX64(int64_t{-300} << 23), 212);
  EXPECT_EQ(P_BlockMapX64(int64_t{-256} << 23), -256);
  EXPECT_EQ(P_BlockMapX64(int64_t{7} << 23), 7);
  EXPECT_EQ(P_BlockMapX64((int64_t{7} << 23) + 0x7FFFFF), 7);
  EXPECT_EQ(P_BlockMapY64(int64_t{-300} << 23), 212);
  Z_FreeTags(ZONE_LEVEL, 99);

  TMapBuilder wide;
  wide.AddPolygon({{-20000, 0}, {18000, 0}, {0, 40}});
  Build(wide);
  ASSERT_EQ(BlockMapWidth, 297);
  EXPECT_EQ(BlockMapColumnLimit, 297 - 512);
  EXPECT_EQ(P_BlockMapX64(int64_t{-215} << 23), -215 & 511);
  EXPECT_EQ(P_BlockMapX64(int64_t{-214} << 23), -214);
  // Rounds down, not toward zero, where -129 / 128 would give -1.
  EXPECT_EQ(P_MapToBlockUnits(-129), -2);
}

}  // namespace
