// The light tables: colormap rows and light factors by scale and distance.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/view_fixture.h"

namespace {

// Builds the wall and plane light tables for chosen window sizes and compares single entries with
// known rows and factors. The row tables hold pointers into the colormaps, so the fixture supplies
// a blank block of its own and turns each pointer back into a row number by its distance from the
// start. The contents of the block do not matter, as only addresses are compared.
class LightTables : public TViewStateTest {
 protected:
  void SetUp() override {
    TViewStateTest::SetUp();
    // The pointer is saved after the base fixture has set up, and TearDown puts it back before the
    // base cleans up.
    savedcolormaps = ActiveColormaps;
    ActiveColormaps = maps.data();
  }
  void TearDown() override {
    ActiveColormaps = savedcolormaps;
    TViewStateTest::TearDown();
  }
  int64_t Row(const uint8_t* entry) const { return (entry - maps.data()) / 256; }
  // The window of screenblocks `blocks` on a 640 x 400 frame.
  static void Window(int32_t blocks) {
    SetFrame(640, 400);
    requestedblocks = blocks;
    R_SetViewWindowSize();
  }

  std::vector<uint8_t> maps = std::vector<uint8_t>(NUMCOLORMAPS * 256);
  uint8_t* savedcolormaps = nullptr;
};

TEST_F(LightTables, WallRowsDarkenWithDistanceAndSmallerWindowsDarkenSooner) {
  Window(11);
  R_BuildWallLightTables(false);
  for (int32_t j = 0; j < MAXLIGHTSCALE; j++) {
    EXPECT_EQ(Row(walllighttable[15][j]), 0) << j;
    EXPECT_EQ(Row(walllighttable[0][j]), 31) << j;
  }
  EXPECT_EQ(Row(walllighttable[8][0]), 28);
  Window(7);
  ASSERT_EQ(viewwidth, 448);
  R_BuildWallLightTables(false);
  // Level 8 starts at row 28. In a window 448 wide, index 10 takes off 7 rows, and by index 47 the
  // result is held at row 0.
  EXPECT_EQ(Row(walllighttable[8][10]), 21);
  EXPECT_EQ(Row(walllighttable[8][47]), 0);
  EXPECT_EQ(currentwalllighttable, walllighttable);
}

TEST_F(LightTables, WallFactorsAreBuiltForTrueColourOnly) {
  Window(11);
  // A marker value: the build without true colour must leave it alone, and the true colour build
  // replaces it with 16.
  walllightfactors[7][1] = -5;
  R_BuildWallLightTables(false);
  EXPECT_EQ(walllightfactors[7][1], -5);
  R_BuildWallLightTables(true);
  for (int32_t j = 0; j < MAXLIGHTSCALE32; j++) {
    ASSERT_EQ(walllightfactors[15][j], 65536) << j;
    ASSERT_EQ(walllightfactors[0][j], 1) << j;
  }
  EXPECT_EQ(walllightfactors[7][0], 1);
  EXPECT_EQ(walllightfactors[7][1], 16);
  Window(7);
  R_BuildWallLightTables(true);
  EXPECT_EQ(walllightfactors[0][3071], 12848);
}

TEST_F(LightTables, PlaneRowsAndFactorsByDistance) {
  R_InitLightTables();
  for (int32_t level = 0; level < LIGHTLEVELS; level++) EXPECT_EQ(Row(planelighttable[level][0]), 0) << level;
  // At index 127 level 10 shows row 20; at the nearer index 15 it is 5 rows brighter.
  const struct {
    int32_t level, j;
    int64_t row;
  } rows[] = {{10, 15, 15}, {0, 127, 31}, {10, 127, 20}};
  for (const auto& c : rows) EXPECT_EQ(Row(planelighttable[c.level][c.j]), c.row) << c.level << " " << c.j;
  const struct {
    int32_t level, j, factor;
  } factors[] = {{0, 0, 65535}, {15, 0, 65535}, {15, 8191, 65535}, {8, 8191, 9472}, {0, 8191, 0}};
  for (const auto& c : factors) EXPECT_EQ(planelightfactors[c.level][c.j], c.factor) << c.level << " " << c.j;
  EXPECT_EQ(currentplanelighttable, planelighttable);
}

TEST_F(LightTables, NoColormapsLeaveTheRowsEmpty) {
  ActiveColormaps = nullptr;
  R_InitLightTables();
  Window(11);
  R_BuildWallLightTables(false);
  // Adding a row offset to a null base would give a pointer that is not null, so the builders must
  // handle missing colormaps separately.
  EXPECT_EQ(planelighttable[10][15], nullptr);
  EXPECT_EQ(walllighttable[0][0], nullptr);
}

}  // namespace
