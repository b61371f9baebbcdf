// A view-size change: the window and its place, the row and column tables,
// the drawer slots' depth and the pixel-pair table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/view_fixture.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_viewsize.h"

namespace {

// Every test runs R_ExecuteViewSizeChange on a frame of a chosen size and then reads the globals
// it leaves behind. The fixture lends its own vectors to those globals as screens and colormaps,
// so the expected row starts and light tables are exact addresses inside memory the test owns.
class ViewSizeChange : public TViewStateTest {
 protected:
  void SetUp() override {
    TViewStateTest::SetUp();
    R_ResetViewSizeState();
    savedscreen = ScreenBuffers[0];
    savedscreen32 = ScreenBuffer32;
    savedcolormaps = ActiveColormaps;
    savedmode = VideoMode;
    ActiveColormaps = maps.data();
  }
  // The globals still point into this object's vectors, so they go back to the saved values before
  // the vectors are destroyed.
  void TearDown() override {
    ScreenBuffers[0] = savedscreen;
    ScreenBuffer32 = savedscreen32;
    ActiveColormaps = savedcolormaps;
    VideoMode = savedmode;
    R_ResetViewSizeState();
    TViewStateTest::TearDown();
  }
  // A frame with screens of its size, then the change that the settings ask.
  void Change(int32_t width, int32_t height, int32_t blocks, int32_t detail) {
    SetFrame(width, height);
    // assign may move the storage, so the screen pointers are taken again after each resize and
    // before the change derives its row starts from them.
    screen8.assign(static_cast<size_t>(width) * height, 0);
    screen32.assign(static_cast<size_t>(width) * height, 0);
    ScreenBuffers[0] = screen8.data();
    ScreenBuffer32 = screen32.data();
    Request(blocks, detail);
    R_ExecuteViewSizeChange();
  }

  std::vector<uint8_t> screen8;
  std::vector<uint32_t> screen32;
  std::vector<uint8_t> maps = std::vector<uint8_t>(NUMCOLORMAPS * 256);
  uint8_t* savedscreen = nullptr;
  uint32_t* savedscreen32 = nullptr;
  uint8_t* savedcolormaps = nullptr;
  uint8_t savedmode = 0;
};

TEST_F(ViewSizeChange, WindowPlaceAndScalesFollowScreenAndBlocks) {
  // Blocks 7 of 640 gives 640 * 7 / 10 = 448 columns, placed at (640 - 448) / 2 = 96. The 216 rows
  // are centred in the 318 that blocks 10 shows: (318 - 216) / 2 = 51. The projection is half the
  // view width in 16.16, here 224 << 16 = 14680064, and detail changes none of these.
  const struct {
    int32_t width, height, blocks, detail;
    int32_t viewwidth, viewheight, x, y;
    fixed_t projection;
  } cases[] = {
      {640, 400, 7, 1, 448, 216, 96, 51, 14680064}, {640, 400, 7, 0, 448, 216, 96, 51, 14680064},
      {640, 400, 10, 1, 640, 318, 0, 0, 320 << 16}, {640, 400, 11, 0, 640, 400, 0, 0, 320 << 16},
      {640, 400, 13, 1, 640, 400, 0, 0, 320 << 16}, {320, 200, 7, 1, 224, 104, 48, 27, 112 << 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " blocks " << c.blocks << " detail " << c.detail);
    Change(c.width, c.height, c.blocks, c.detail);
    EXPECT_FALSE(viewsizepending);
    EXPECT_EQ(viewwidth, c.viewwidth);
    EXPECT_EQ(viewheight, c.viewheight);
    EXPECT_EQ(viewwindowx, c.x);
    EXPECT_EQ(viewwindowy, c.y);
    EXPECT_EQ(centerx, c.viewwidth / 2);
    EXPECT_EQ(centery, c.viewheight / 2);
    EXPECT_EQ(projection, c.projection);
    EXPECT_EQ(projectiony, c.projection);
    ASSERT_EQ(viewrowstart8.size(), static_cast<size_t>(c.viewheight));
    ASSERT_EQ(viewcolumnoffset.size(), static_cast<size_t>(c.viewwidth));
    for (int32_t i = 0; i < c.viewheight; i++) {
      // Row starts carry only the vertical place and begin at the screen's left edge; the window's
      // x comes in through viewcolumnoffset.
      ASSERT_EQ(viewrowstart8[i], screen8.data() + (c.y + i) * c.width) << i;
      ASSERT_EQ(viewrowstart32[i], screen32.data() + (c.y + i) * c.width) << i;
    }
    for (int32_t i = 0; i < c.viewwidth; i++) ASSERT_EQ(viewcolumnoffset[i], c.x + i) << i;
    ASSERT_EQ(viewheightarray.size(), static_cast<size_t>(c.viewwidth));
    for (const int16_t clip : viewheightarray) ASSERT_EQ(clip, c.viewheight);
    // The light tables follow the window.
    EXPECT_EQ(walllighttable[15][0], maps.data());
  }
}

TEST_F(ViewSizeChange, TheAspectSettingsAreReadAtTheChange) {
  widescreensupport = true;
  forcedaspect = "16:9";
  Change(640, 400, 11, 1);
  // 16:9 is 4/3 as wide as 4:3, so the horizontal projection drops from 320 to 240 (240 << 16 =
  // 15728640) while the vertical one stays. The view angle is 2 * atan(320 / 240) = 106.26
  // degrees, or 2418 of the 8192 fine angles in a turn.
  EXPECT_EQ(projection, 15728640);
  EXPECT_EQ(projectiony, 320 << 16);
  EXPECT_EQ(fovangle, 2418);
  EXPECT_EQ(forcedaspect, "1.7777778");
  // An aspect command only asks for the change; the next one reads it.
  widescreensupport = false;
  viewsizepending = true;
  R_ExecuteViewSizeChange();
  EXPECT_EQ(projection, 320 << 16);
  EXPECT_EQ(fovangle, 2048);
  EXPECT_NEAR(static_cast<int32_t>(edgeangle >> 19), 1024, 1);
}

TEST_F(ViewSizeChange, RowSlopesTruncateAndKeepFourRowsFromTheCentre) {
  Change(320, 200, 11, 1);
  ASSERT_EQ(projectiony, 10485760);
  ASSERT_EQ(rowslope.size(), 200u);
  // Row centres lie half a row off the middle: 160 / 0.5 = 320 in 16.16. The second table holds
  // the distance at four rows or more, giving 160 / 4 = 40.
  EXPECT_EQ(rowslope[99], 20971520);
  EXPECT_EQ(rowslope[100], 20971520);
  EXPECT_EQ(rowslope4[99], 2621440);
  EXPECT_EQ(rowslope4[100], 2621440);
  // 10485760 / 99.5 = 105384.52, so rounding instead of truncating would give 105385.
  EXPECT_EQ(rowslope[0], 105384);
  EXPECT_EQ(rowslope4[0], 105384);
  // 3.5 rows from the centre still takes the four-row factor; 4.5 its own.
  EXPECT_EQ(rowslope4[96], 2621440);
  EXPECT_EQ(rowslope4[95], rowslope[95]);
  EXPECT_NE(rowslope[95], 2621440);
}

TEST_F(ViewSizeChange, ColumnScalesAreOneOverTheCosineOfTheColumnAngle) {
  Change(640, 400, 11, 1);
  ASSERT_EQ(columnscale.size(), 640u);
  for (int32_t x = 0; x < viewwidth; x++) {
    const fixed_t cosine = FineCosineTable65536[columnangle[x] >> 16];
    ASSERT_EQ(columnscale[x], FixedDivChecked(FRACUNIT, cosine < 0 ? -cosine : cosine)) << x;
  }
  // The centre looks straight ahead, the edges 45 degrees off.
  EXPECT_NEAR(columnscale[320], FRACUNIT, 64);
  // 65536 times the square root of 2, one over the cosine of 45 degrees.
  EXPECT_NEAR(columnscale[0], 92682, 128);
}

TEST_F(ViewSizeChange, WallFactorsFollowTheTrueColourDepthOnly) {
  // A marker value: it survives the change at detail 0 and is overwritten at detail 1.
  walllightfactors[7][1] = -5;
  Change(640, 400, 11, 0);
  EXPECT_EQ(walllightfactors[7][1], -5);
  Change(640, 400, 11, 1);
  EXPECT_EQ(walllightfactors[7][1], 16);
}

TEST_F(ViewSizeChange, ThePixelPairTableIsBuiltWhenTheSlotsTurnToEightBit) {
  // Set first so that the palette calls below leave the pair table alone; otherwise each would
  // rebuild it and hide whether the view change did.
  VideoMode = 1;
  const auto SetPaletteEntry = [](uint8_t value) {
    // All 256 entries get one colour, so the first pair is enough to tell which palette the table
    // was built from.
    std::vector<uint8_t> palette(768, value);
    I_SetScreenPaletteOnly(palette.data());
  };
  const auto PairColour = [] { return static_cast<uint32_t>(I_PixelPairTable()[0]); };
  SetPaletteEntry(0);
  I_BuildPixelPairTable();
  const uint32_t black = PairColour();
  SetPaletteEntry(255);
  Change(640, 400, 11, 1);
  EXPECT_EQ(PairColour(), black);
  Change(640, 400, 11, 0);
  const uint32_t white = PairColour();
  EXPECT_NE(white, black);
  // A new size at the same depth does not fill the slots again. (A palette
  // set for 8-bit frames rebuilds the pairs by itself.)
  VideoMode = 1;
  SetPaletteEntry(0);
  Change(640, 400, 7, 0);
  EXPECT_EQ(PairColour(), white);
  // Going through detail 1 makes the next change a real turn to 8-bit, which picks up the black
  // palette.
  Change(640, 400, 7, 1);
  Change(640, 400, 7, 0);
  EXPECT_EQ(PairColour(), black);
}

TEST_F(ViewSizeChange, WithoutScreensTheRowStartsStayEmpty) {
  SetFrame(640, 400);
  ScreenBuffers[0] = nullptr;
  ScreenBuffer32 = nullptr;
  Request(7, 1);
  R_ExecuteViewSizeChange();
  ASSERT_EQ(viewrowstart8.size(), 216u);
  // The window starts at row 51, so adding the row offset to a missing screen would give a
  // non-null pointer; the tables keep their full size and hold nulls.
  EXPECT_EQ(viewrowstart8[0], nullptr);
  EXPECT_EQ(viewrowstart32[215], nullptr);
}

}  // namespace
