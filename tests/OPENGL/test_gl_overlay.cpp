// What the canvas upload sends on each frame, a pure function of the frame
// state: the first definition, full refreshes after other screens, the top
// and status-bar bands of a level, and nothing on interpolated frames.
#include <gtest/gtest.h>

#include "OPENGL/gl_overlay.h"
#include "canvas_fixture.h"

namespace {

// Feeds hand-made frame descriptions to GL_PlanCanvasUpload and checks the row ranges it plans.
// One TGLUploadState lives through a whole test and goes into each call, so a frame's plan depends
// on the frames before it and the order of the Frame calls matters. The level tests first run
// IntoPlainLevel, which spends the texture definition and the full refreshes, and then check the
// bands of the frames that follow.
class CanvasUpload : public TCanvasTest {
 protected:
  void SetUp() override {
    TCanvasTest::SetUp();
    Window(640, 400);  // canvas 640 x 400, texture 1024 x 512
    // Must come after Window, since the scale depends on the canvas: 400 rows make each virtual
    // row two canvas rows, so 159 becomes 318.
    statusbarrow = V_ScaleY(159);
  }
  TGLUploadPlan Frame(const TGLOverlayFrame& frame) { return GL_PlanCanvasUpload(state, frame); }
  // The first upload and enough level frames to use up the full refreshes.
  void IntoPlainLevel(TGLOverlayFrame level) {
    ASSERT_TRUE(Frame(level).define);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Frame(level).toprows, CanvasHeight);
  }
  // Only plainlevel is set. Tests switch newtic and statusbar off where they need to, so both
  // count on being on by default.
  static TGLOverlayFrame Level() {
    TGLOverlayFrame frame;
    frame.plainlevel = true;
    return frame;
  }

  // Changed in place by each Frame call. gtest makes a new fixture object per test, so each test
  // starts with an undefined texture.
  TGLUploadState state;
  int32_t statusbarrow = 0;
};

TEST_F(CanvasUpload, TheFirstUploadDefinesTheTextureAndOtherScreensUploadTheWholeCanvas) {
  TGLOverlayFrame title;
  const TGLUploadPlan first = Frame(title);
  EXPECT_TRUE(first.define);
  EXPECT_EQ(first.toprows + first.bottomrows, 0);
  EXPECT_EQ(state.statusbarrow, 318);
  const TGLUploadPlan second = Frame(title);
  EXPECT_FALSE(second.define);
  EXPECT_EQ(second.top, 0);
  EXPECT_EQ(second.toprows, CanvasHeight);
  EXPECT_EQ(second.bottomrows, 0);
}

TEST_F(CanvasUpload, InterpolatedFramesUploadNothingAndKeepTheState) {
  IntoPlainLevel(Level());
  const TGLUploadState before = state;
  TGLOverlayFrame between = Level();
  between.newtic = false;
  const TGLUploadPlan plan = Frame(between);
  EXPECT_FALSE(plan.define);
  EXPECT_EQ(plan.toprows + plan.bottomrows, 0);
  EXPECT_EQ(state.bandcounter, before.bandcounter);
  EXPECT_EQ(state.fullrefresh, before.fullrefresh);
}

TEST_F(CanvasUpload, LeavingAMenuUploadsTheWholeCanvasOnTheNext35Frames) {
  IntoPlainLevel(Level());
  TGLOverlayFrame menu = Level();
  menu.plainlevel = false;
  menu.menusopen = true;
  // The menu frame is full in its own right and is not one of the 35, so the 36th level frame is
  // the first to send bands.
  EXPECT_EQ(Frame(menu).toprows, CanvasHeight);
  for (int i = 0; i < 35; ++i) {
    const TGLUploadPlan plan = Frame(Level());
    ASSERT_EQ(plan.toprows, CanvasHeight) << i;
    ASSERT_EQ(plan.bottomrows, 0) << i;
  }
  const TGLUploadPlan bands = Frame(Level());
  EXPECT_EQ(bands.bottom, statusbarrow);
  EXPECT_EQ(bands.bottomrows, CanvasHeight - statusbarrow);
  EXPECT_EQ(Frame(Level()).toprows, 0) << "nothing drawn at the top";
}

TEST_F(CanvasUpload, TheTopBandCoversWhatTheLastFrameDrewThere) {
  TGLOverlayFrame level = Level();
  IntoPlainLevel(level);
  // The height sent is the larger of this frame's rows and the last one's: 0 after 100 still sends
  // 100, which wipes the closed console from the texture, 0 after 0 sends nothing, and 40 after 0
  // sends 40.
  level.topbandrows = 100;
  EXPECT_EQ(Frame(level).toprows, 400) << "the first band frame covers the unknown height as the texture, in the canvas";
  EXPECT_EQ(Frame(level).toprows, 100);
  level.topbandrows = 0;  // the console closed
  EXPECT_EQ(Frame(level).toprows, 100);
  EXPECT_EQ(Frame(level).toprows, 0);
  level.topbandrows = 40;
  EXPECT_EQ(Frame(level).toprows, 40);
}

TEST_F(CanvasUpload, WithoutAStatusBarItsBandGoesUpOnEvery30thUploadingFrame) {
  TGLOverlayFrame level = Level();
  level.statusbar = false;
  IntoPlainLevel(level);
  // Any 90 frames in a row hold exactly three turns of 30, wherever the counter stands at the
  // start, so only the count and the distances are checked.
  std::vector<int> withband;
  for (int frame = 0; frame < 90; ++frame) {
    // If these frames counted, each pass would count twice and the band would come every 15
    // passes.
    TGLOverlayFrame between = level;
    between.newtic = false;
    Frame(between);  // interpolated frames do not count
    const TGLUploadPlan plan = Frame(level);
    if (plan.bottomrows > 0) {
      EXPECT_EQ(plan.bottom, statusbarrow);
      withband.push_back(frame);
    }
  }
  ASSERT_EQ(withband.size(), 3u);
  EXPECT_EQ(withband[1] - withband[0], 30);
  EXPECT_EQ(withband[2] - withband[1], 30);
}

TEST_F(CanvasUpload, DemoPlaybackStartsTheBottomBandTenVirtualRowsHigher) {
  TGLOverlayFrame level = Level();
  level.demoplayback = true;
  IntoPlainLevel(level);
  const TGLUploadPlan plan = Frame(level);
  // Here that is 318 - 20 = 298, and the band still reaches row 400.
  EXPECT_EQ(plan.bottom, statusbarrow - V_ScaleY(10));
  EXPECT_EQ(plan.bottom + plan.bottomrows, CanvasHeight);
}

TEST_F(CanvasUpload, RowsDrawnOutsideTheBandsGoUpAndOnceMoreToClear) {
  TGLOverlayFrame level = Level();
  level.topbandrows = V_ScaleY(20);
  IntoPlainLevel(level);
  Frame(level);  // the unknown top height used up
  // Runs are half open: {80, 96} marks virtual rows 80 to 95.
  const auto rows = [](std::initializer_list<std::pair<int, int>> runs) {
    TVirtualRows marked;
    for (const auto& [first, end] : runs)
      for (int r = first; r < end; r++) marked.set(r);
    return marked;
  };
  // The order of the cases matters, as each one also sends what the case before it drew. In the
  // last, {0, 30} loses its first 20 rows to the top band, the two runs meeting at 101 become one,
  // and {150, 200} stops at the status bar: 300 to 318 in canvas rows.
  const struct {
    const char* what;
    TVirtualRows drawn;
    std::vector<TGLRowBand> extra;
  } frames[] = {
      {"the pause text", rows({{80, 96}}), {{V_ScaleY(80), V_ScaleY(96) - V_ScaleY(80)}}},
      {"gone, cleared once", rows({}), {{V_ScaleY(80), V_ScaleY(96) - V_ScaleY(80)}}},
      {"nothing left", rows({}), {}},
      {"next runs join, bands leave theirs out", rows({{0, 30}, {100, 101}, {101, 110}, {150, 200}}),
       {{V_ScaleY(20), V_ScaleY(30) - V_ScaleY(20)},
        {V_ScaleY(100), V_ScaleY(110) - V_ScaleY(100)},
        {V_ScaleY(150), statusbarrow - V_ScaleY(150)}}},
  };
  for (const auto& f : frames) {
    level.extrarows = f.drawn;
    EXPECT_EQ(Frame(level).extra, f.extra) << f.what;
  }
  level.extrarows = rows({{80, 96}});
  TGLOverlayFrame menu = level;
  menu.plainlevel = false;
  EXPECT_TRUE(Frame(menu).extra.empty()) << "the whole canvas goes up anyway";
}

}  // namespace
