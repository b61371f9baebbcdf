// The border round a smaller view: the tiled background, the eight edge
// pictures at their places, the masked copy onto the frame and when it is
// left out; the fills of the window and of runs; the disk-busy icon.
#include <gtest/gtest.h>

#include <string>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/render_data_fixture.h"
#include "render_soft/core/view_fixture.h"
#include "render_soft/golden.h"
#include "render_soft/r_border.h"
#include "render_soft/r_diskicon.h"
#include "render_soft/r_viewbuffer.h"
#include "resources/v_video.h"

namespace {

class ViewBorder : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    savedframe = {};
    savedmode = VideoMode;
    savedflat = menubackgroundflat;
    saveddisk = displaydiskbusyicon;
    R_ResetBorderPictures();
    R_ResetDiskBusyIcon();
    R_RenderHooks = {};
  }
  void TearDown() override {
    V_ShutDown();
    ResetViewState();
    savedframe.Restore();
    VideoMode = savedmode;
    menubackgroundflat = savedflat;
    displaydiskbusyicon = saveddisk;
    R_RenderHooks = {};
    TRenderDataTest::TearDown();
  }
  // The flat (each texel its own pattern) and the eight pictures, each of
  // its own colour; then a 640 x 400 8-bit frame with the window of blocks.
  void AddBorderLumps() {
    Add("PALETTE", GreyPalette());
    std::string flat(4096, '\0');
    for (int32_t i = 0; i < 4096; i++) flat[i] = static_cast<char>(16 + (i % 64 + i / 64) % 32);
    Add("TZXF0000", flat);
    Add("brdr_t", SolidPatch(8, 3, 200));
    Add("brdr_b", SolidPatch(8, 3, 210));
    Add("brdr_l", SolidPatch(3, 8, 220));
    Add("brdr_r", SolidPatch(3, 8, 230));
    Add("brdr_tl", SolidPatch(3, 3, 240));
    Add("brdr_tr", SolidPatch(3, 3, 244));
    Add("brdr_bl", SolidPatch(3, 3, 248));
    Add("brdr_br", SolidPatch(3, 3, 252));
  }
  void OpenFrame(int32_t blocks) {
    ScreenWidth = 640;
    ScreenHeight = 400;
    VideoMode = 0;
    V_ShutDown();
    V_Init();
    ResetViewState();
    screenblocks = blocks;
    detaillevel = 0;
    R_SetViewSize();
    R_SetViewWindowSize();
    R_InitViewBuffer(viewwidth, viewheight);
  }
  static uint8_t Frame(int32_t x, int32_t y) { return ScreenBuffers[0][y * ScreenWidth + x]; }

  TSavedViewFrame savedframe;
  uint8_t savedmode = 0;
  std::string savedflat;
  bool saveddisk = false;
};

TEST_F(ViewBorder, TheBorderOfSevenBlocksOnTheFrame) {
  AddBorderLumps();
  Install();
  OpenFrame(7);
  ASSERT_EQ(viewwindowx, 96);
  ASSERT_EQ(viewwindowy, 51);
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  R_BuildViewBorder();
  R_DrawViewBorderIfSmaller();
  for (uint32_t i = 0; i < 256; i++) Palette32[i] = i * 0x010101;
  EXPECT_TRUE(golden::FrameMatches("border_640x400_blocks7"));
  // Virtual window (48, 25) 224 x 108, each virtual pixel 2 x 2 here. The
  // pictures' colours rise by one a column. The right and bottom pictures
  // start on the window's last column and row, which the window hides.
  const struct {
    int32_t vx, vy, colour;
  } places[] = {
      {45, 22, 240}, {272, 22, 245}, {45, 133, 248}, {272, 133, 253},  // corners
      {53, 22, 200}, {261, 22, 200}, {265, 22, 202},                   // top run, the last at 263
      {53, 134, 210}, {45, 40, 220}, {272, 40, 231},
  };
  for (const auto& p : places) EXPECT_EQ(Frame(p.vx * 2, p.vy * 2), p.colour) << p.vx << ", " << p.vy;
  // The background: the flat tiled every 64; the window itself untouched;
  // the status-bar rows are not copied.
  EXPECT_EQ(Frame(0, 0), 16);
  EXPECT_EQ(Frame(2, 0), 17);
  EXPECT_EQ(Frame(128, 0), 16);
  EXPECT_EQ(Frame(320, 200), 7);
  EXPECT_EQ(Frame(10, 330), 7);
}

TEST_F(ViewBorder, AFullWidthViewOrAFullScreenAutomapGetsNoBorder) {
  AddBorderLumps();
  Install();
  OpenFrame(10);
  std::fill_n(ScreenBuffers[1], 640 * 400, 0);
  R_BuildViewBorder();
  EXPECT_EQ(ScreenBuffers[1][0], 0);
  OpenFrame(7);
  R_BuildViewBorder();
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  static bool fullmap;
  R_RenderHooks.AutomapFullScreen = [] { return fullmap; };
  R_RenderHooks.LevelShown = [] { return true; };
  fullmap = true;
  R_DrawViewBorderIfSmaller();
  EXPECT_EQ(Frame(0, 0), 7);
  fullmap = false;
  R_DrawViewBorderIfSmaller();
  EXPECT_EQ(Frame(0, 0), 16);
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  R_RenderHooks.LevelShown = [] { return false; };
  R_DrawViewBorderIfSmaller();
  EXPECT_EQ(Frame(0, 0), 7);
}

TEST_F(ViewBorder, FillsCoverTheWindowOrOneRunInEitherDepth) {
  Add("PALETTE", GreyPalette());
  Install();
  OpenFrame(7);
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  R_RestoreBorderRows(9);
  EXPECT_EQ(Frame(96, 51), 9);
  EXPECT_EQ(Frame(96 + 447, 51 + 215), 9);
  EXPECT_EQ(Frame(95, 51), 7);
  EXPECT_EQ(Frame(96, 51 + 216), 7);
  R_FillScreenRun(0, 640 * 399 + 630, 100, 3);  // clipped at the end
  EXPECT_EQ(Frame(639, 399), 3);
  EXPECT_EQ(Frame(629, 399), 7);
  std::fill_n(ScreenBuffers[1], 640 * 400, 5);
  R_CopyBackgroundRow(640, 4);
  EXPECT_EQ(Frame(3, 1), 5);
  EXPECT_EQ(Frame(4, 1), 7);
  // 32-bit: through the 32-bit palette.
  std::vector<uint32_t> screen32(640 * 400, 0);
  uint32_t* saved32 = ScreenBuffer32;
  ScreenBuffer32 = screen32.data();
  VideoMode = 1;
  Palette32[9] = 0x123456;
  Palette32[5] = 0x654321;
  R_RestoreBorderRows(9);
  R_CopyBackgroundRow(0, 2);
  EXPECT_EQ(screen32[51 * 640 + 96], 0x123456u);
  EXPECT_EQ(screen32[1], 0x654321u);
  EXPECT_EQ(screen32[2], 0u);
  ScreenBuffer32 = saved32;
}

TEST_F(ViewBorder, TheDiskIconSitsTopRightOrIsWarnedAboutOnce) {
  Add("PALETTE", GreyPalette());
  Add("STDISK", SolidPatch(16, 10, 77));
  Install();
  OpenFrame(11);
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  R_DrawDiskBusyIcon();
  // At virtual (302, 2) .. (317, 11).
  EXPECT_EQ(Frame(604, 4), 77);
  EXPECT_EQ(Frame(635, 23), 77 + 15);
  EXPECT_EQ(Frame(603, 4), 7);
  EXPECT_EQ(Frame(636, 4), 7);
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  displaydiskbusyicon = false;
  R_DrawDiskBusyIcon();
  EXPECT_EQ(Frame(604, 4), 7);
}

TEST_F(ViewBorder, WithoutADiskPictureOneWarningAndNothingDrawn) {
  Add("PALETTE", GreyPalette());
  Install();
  OpenFrame(11);
  std::fill_n(ScreenBuffers[0], 640 * 400, 7);
  TCapturePrint print;
  R_DrawDiskBusyIcon();
  R_DrawDiskBusyIcon();
  EXPECT_EQ(print.Text(), "I_Warning: Disk busy lump not found!\r\n");
  for (int32_t x = 560; x < 640; x++) EXPECT_EQ(Frame(x, 10), 7);
}

}  // namespace
