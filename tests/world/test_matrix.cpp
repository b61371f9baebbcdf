// The point-in-subsector matrix: its grid, its hit rate and its lookups.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "harness/wt_run.h"
#include "resources/w_wad.h"
#include "sound/i_sound.h"
#include "sound/s_music.h"

#include "world/p_level.h"
#include "world/r_geometry.h"
#include "world/r_matrix.h"
#include "room_grid.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

class Matrix : public TWorldTest {
 protected:
  // Loads the map, builds the matrix and returns what the build printed.
  std::string Build(const TMapBuilder& map) {
    LoadGeometry(map);
    TCapturePrint print;
    R_PrecalcPointInSubSector();
    return print.Text();
  }

  std::vector<int32_t> Cells() const {
    return {PointInSubsectorMatrix, PointInSubsectorMatrix + MatrixWidth * MatrixHeight};
  }
};

TEST_F(Matrix, TwoRoomsFillOnlyTheCellsWhollyInsideOneRoom) {
  EXPECT_EQ(Build(RoomGrid(2, 1, 64)),
            "R_PrecalcPointInSubSector: Generating matrix.\r\n  Hit rate is 13.33% (2/15)\r\n");
  ASSERT_EQ(MatrixWidth, 5);
  ASSERT_EQ(MatrixHeight, 3);
  EXPECT_EQ(MatrixOriginX, 0);
  EXPECT_EQ(MatrixOriginY, 0);
  // Room A is subsector 0, room B subsector 1.
  const std::vector<int32_t> expected = {-1, -1, -1, -1, -1,  //
                                         -1, 0,  -1, 1,  -1,  //
                                         -1, -1, -1, -1, -1};
  EXPECT_EQ(Cells(), expected);
  EXPECT_EQ(R_MatrixSubsector(40 * U, 40 * U), 0);
  EXPECT_EQ(R_MatrixSubsector(127 * U + 0xFFFF, 63 * U + 0xFFFF), 1);
}

TEST_F(Matrix, PointsInEmptyCellsDescendTheTree) {
  Build(RoomGrid(2, 1, 64));
  // Cell (2, 1) straddles the rooms: the point on the partition belongs to A.
  EXPECT_EQ(R_MatrixSubsector(64 * U, 40 * U), -1);
  EXPECT_EQ(R_PointInSubSectorNum(64 * U, 40 * U), 0);
  EXPECT_EQ(R_PointInSubSectorNum(80 * U, 40 * U), 1);
}

TEST_F(Matrix, PointsBesideTheGridAnswerNoneOnEachAxis) {
  Build(RoomGrid(2, 1, 64));
  // One combined index would take (200, 16) into row 0's room A cell and
  // (-70, 70) into room B's; each axis is checked on its own.
  EXPECT_EQ(R_MatrixSubsector(200 * U, 16 * U), -1);
  EXPECT_EQ(R_MatrixSubsector(-70 * U, 70 * U), -1);
  EXPECT_EQ(R_PointInSubSectorNum(200 * U, 16 * U), 1);
  EXPECT_EQ(R_PointInSubSectorNum(-70 * U, 70 * U), 0);
  // Just outside each edge, and the last point inside.
  EXPECT_EQ(R_MatrixSubsector(-1, 40 * U), -1);
  EXPECT_EQ(R_MatrixSubsector(40 * U, -1), -1);
  EXPECT_EQ(R_MatrixSubsector(160 * U, 40 * U), -1);
  EXPECT_EQ(R_MatrixSubsector(40 * U, 96 * U), -1);
  EXPECT_EQ(R_MatrixSubsector(160 * U - 1, 96 * U - 1), -1);
  EXPECT_EQ(R_MatrixSubsector(INT32_MIN, INT32_MIN), -1);
  EXPECT_EQ(R_MatrixSubsector(INT32_MAX, INT32_MAX), -1);
}

TEST_F(Matrix, EveryAnswerIsNoneOrTheDescentsSubsector) {
  Build(RoomGrid(4, 3, 96));
  int32_t hits = 0;
  const fixed_t edges[] = {0, 1, 0x1FFFFF, 0x200000, -1, -0x200000};
  for (int32_t gx = -3; gx < 16; gx++)
    for (int32_t gy = -3; gy < 12; gy++)
      for (const fixed_t ex : edges)
        for (const fixed_t ey : edges) {
          const fixed_t x = gx * 32 * U + ex, y = gy * 32 * U + ey;
          const int32_t cell = R_MatrixSubsector(x, y);
          if (cell < 0) continue;
          hits++;
          EXPECT_EQ(cell, R_DescendToSubsector(x, y)) << x << ", " << y;
        }
  EXPECT_GT(hits, 0);
}

TEST_F(Matrix, OneSmallRoomLeavesItsOnlyCellEmpty) {
  TMapBuilder room;
  room.AddPolygon({{0, 0}, {0, 20}, {20, 20}, {20, 0}});
  EXPECT_EQ(Build(room), "R_PrecalcPointInSubSector: Generating matrix.\r\n  Hit rate is 0.00% (0/1)\r\n");
  EXPECT_EQ(MatrixWidth * MatrixHeight, 1);
  EXPECT_EQ(R_MatrixSubsector(10 * U, 10 * U), -1);
  EXPECT_EQ(R_PointInSubSectorNum(10 * U, 10 * U), 0);
}

TEST_F(Matrix, FreeingTheLevelEmptiesItAndARebuildReplacesIt) {
  Build(RoomGrid(2, 1, 64));
  EXPECT_EQ(R_MatrixSubsector(40 * U, 40 * U), 0);
  const int32_t blocks = Z_BlockCount();
  {
    TCapturePrint quiet;
    R_PrecalcPointInSubSector();  // the old block goes
  }
  EXPECT_EQ(Z_BlockCount(), blocks);
  EXPECT_EQ(Z_BlockInfo(PointInSubsectorMatrix).tag, ZONE_LEVEL);
  Z_FreeTags(ZONE_LEVEL, 99);
  EXPECT_EQ(PointInSubsectorMatrix, nullptr);
  EXPECT_EQ(R_MatrixSubsector(40 * U, 40 * U), -1);
}

TEST_F(Matrix, NoVerticesNoMatrix) {
  Build(RoomGrid(2, 1, 64));
  NumVertexes = 0;
  TCapturePrint print;
  R_PrecalcPointInSubSector();
  EXPECT_EQ(print.Text(), "R_PrecalcPointInSubSector: Generating matrix.\r\n");
  EXPECT_EQ(PointInSubsectorMatrix, nullptr);
  EXPECT_EQ(R_MatrixSubsector(0, 0), -1);
}

TEST_F(Matrix, CellsOfARoomGridAwayFromTheWallsAreAllHits) {
  // Rooms of 128 units: 4 x 4 cells each, of which the 3 x 3 not touching the
  // west or south wall hold the room (the cell's far corners stay inside).
  Build(RoomGrid(2, 2, 128));
  ASSERT_EQ(MatrixWidth, 9);
  int32_t hits = 0;
  for (int32_t row = 0; row < MatrixHeight; row++)
    for (int32_t column = 0; column < MatrixWidth; column++) {
      const int32_t cell = PointInSubsectorMatrix[row * MatrixWidth + column];
      const bool inside = column < 8 && row < 8 && column % 4 != 0 && row % 4 != 0;
      EXPECT_EQ(cell, inside ? (row / 4) * 2 + column / 4 : -1) << column << ", " << row;
      hits += cell >= 0;
    }
  EXPECT_EQ(hits, 36);
}

// Every point of the grid's cells and just beside their edges, and of every
// 5th unit in between, ends where the descent from the root ends; returns
// the cells whose start is a node below the root.
int32_t ExpectEveryLookupIsTheDescent() {
  int32_t deeper = 0;
  const uint32_t root = static_cast<uint32_t>(NumNodes - 1);
  for (int32_t row = 0; row < MatrixHeight; row++)
    for (int32_t column = 0; column < MatrixWidth; column++) {
      const uint32_t start = PointInSubsectorStart[row * MatrixWidth + column];
      deeper += start != root && !(start & NF_SUBSECTOR);
      const fixed_t x0 = MatrixOriginX + column * 32 * U, y0 = MatrixOriginY + row * 32 * U;
      for (const fixed_t ex : {-1, 0, 1, 5 * U, 16 * U, 27 * U, 32 * U - 1, 32 * U})
        for (const fixed_t ey : {-1, 0, 1, 5 * U, 16 * U, 27 * U, 32 * U - 1, 32 * U}) {
          const fixed_t x = x0 + ex, y = y0 + ey;
          const int32_t found = R_PointInSubSectorNum(x, y);
          const int32_t descent = R_DescendToSubsector(x, y);
          if (found != descent) {
            ADD_FAILURE() << x << ", " << y << ": " << found << " against " << descent;
            return deeper;
          }
        }
    }
  return deeper;
}

TEST_F(Matrix, CellsOfNoOneRoomStartTheDescentBelowTheRoot) {
  Build(RoomGrid(4, 3, 96));
  // Cells on a wall between two rooms of the same half skip the partitions
  // above that half.
  EXPECT_GT(ExpectEveryLookupIsTheDescent(), 0);
  EXPECT_EQ(R_MatrixStart(-1, 0), static_cast<uint32_t>(NumNodes - 1));
  EXPECT_EQ(R_MatrixStart(INT32_MAX, INT32_MAX), static_cast<uint32_t>(NumNodes - 1));
}

// A real map: diagonal partitions everywhere, most cells in no one subsector.
TEST(MatrixOnFreedoom, EveryLookupOfFreedoomsFirstMapIsTheDescent) {
  traceoptions_t options;
  options.wad = "/usr/share/games/doom/freedoom1.wad";
  if (!std::ifstream(options.wad)) GTEST_SKIP() << options.wad << " is not installed";
  options.tics = 0;
  // The level's music goes with its synthesizer, and the lumps after it.
  struct TShutDown {
    ~TShutDown() {
      S_StopMusic();
      I_ShutDownMusic();
      W_ShutDown();
    }
  } shutdown;
  traceresult_t result;
  std::string error;
  ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
  ASSERT_NE(PointInSubsectorStart, nullptr);
  EXPECT_GT(ExpectEveryLookupIsTheDescent(), MatrixWidth * MatrixHeight / 4);
}

}  // namespace
