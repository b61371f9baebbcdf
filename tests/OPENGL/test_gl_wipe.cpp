// The OpenGL build's fade: the work image's size, the level's fall of 2048 a
// tic through dark grey, opaque pixels; and on Mesa's rasteriser the start
// image read from the copy of the frame last shown, and a half-way frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_shownframe.h"
#include "OPENGL/gl_wipe.h"
#include "OPENGL/i_glvideo.h"
#include "glcanvas_fixture.h"
#include "resources/tz_wipeblend.h"

namespace {

// Drives the fade from three sides: WipeFade hands GL_SetWipeImages plain one-colour images and
// needs no GL context, while GLWipe draws real frames on a canvas. Either way the start and end
// images go in first, then TZ_WipeInitFade copies the start image into the work image, and the
// fade steps blend it towards the end image while the level falls from 0x10000 to 0. The wipe
// state is shared by the whole program, so both fixtures reset it after each test.
constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, GREY = 0x161616, OPAQUE = 0xFF000000u;

class WipeFade : public ::testing::Test {
 protected:
  void TearDown() override { GL_ResetWipe(); }
  static void Images(int32_t width, int32_t height, uint32_t start, uint32_t end) {
    const size_t n = size_t(width) * height;
    GL_SetWipeImages(std::vector<uint32_t>(n, start), std::vector<uint32_t>(n, end), width, height);
  }
  // Every pixel of the window area of the work image.
  static bool WorkIs(uint32_t pixel) {
    // The work image is usually wider than the window, so rows are stepped by workwidth and the
    // padding to the right and below is not looked at.
    const TGLWipeState s = GL_GetWipeState();
    for (int32_t y = 0; y < s.height; y++)
      for (int32_t x = 0; x < s.width; x++)
        if (s.work[size_t(y) * s.workwidth + x] != pixel) return false;
    return true;
  }
};

TEST_F(WipeFade, TheWorkImageIsThePowerOfTwoAboveTheWindow) {
  // A size that is already a power of two is kept, as 1024 x 512 shows; width and height are
  // rounded up separately, so 320 x 200 gives 512 x 256.
  const struct {
    int32_t width, height, pw, ph;
  } cases[] = {{800, 600, 1024, 1024}, {320, 200, 512, 256}, {1024, 512, 1024, 512}, {1, 1, 1, 1}, {1920, 1080, 2048, 2048}};
  for (const auto& c : cases) {
    Images(c.width, c.height, RED, BLUE);
    TZ_WipeInitFade();
    const TGLWipeState s = GL_GetWipeState();
    EXPECT_EQ(s.workwidth, c.pw) << c.width;
    EXPECT_EQ(s.workheight, c.ph) << c.height;
    GL_FreeWipeImage();
  }
  Images(800, 600, RED, BLUE);
  TZ_WipeInitFade();
  const TGLWipeState s = GL_GetWipeState();
  // The share of the work image the window covers: 800 / 1024 = 0.78125 and 600 / 1024 =
  // 0.5859375.
  EXPECT_FLOAT_EQ(float(s.width) / float(s.workwidth), 0.78125f);
  EXPECT_FLOAT_EQ(float(s.height) / float(s.workheight), 0.5859375f);
  EXPECT_EQ(s.level, 0x10000);
  // No OPAQUE here: before the first step the work image holds the start pixels unchanged, and the
  // steps are what set the top byte.
  EXPECT_TRUE(WorkIs(RED)) << "the start image, row stride of the work image";
}

TEST_F(WipeFade, AFullFadeTakes32TicsThroughDarkGreyWithOpaquePixels) {
  Images(40, 30, RED, BLUE);
  TZ_WipeInitFade();
  for (int tic = 1; tic <= 32; tic++) {
    const bool done = TZ_WipeFadeStep(1);
    EXPECT_EQ(done, tic == 32) << tic;
    // 32 x 2048 = 65536 = 0x10000, so the level reaches 0 exactly on tic 32, the only tic that
    // reports the end.
    EXPECT_EQ(GL_GetWipeState().level, 0x10000 - 2048 * tic);
    ASSERT_TRUE(WorkIs(TZ_WipeBlendPixel(BLUE, RED, 0x10000 - 2048 * tic) | OPAQUE)) << tic;
    if (tic == 16) EXPECT_TRUE(WorkIs(GREY | OPAQUE));
  }
  EXPECT_TRUE(WorkIs(BLUE | OPAQUE));
  EXPECT_TRUE(TZ_WipeFadeStep(1)) << "a fade at 0 stays over";
}

TEST_F(WipeFade, FortyTicsAtOnceEndTheFadeInOneStep) {
  Images(16, 8, RED, BLUE);
  TZ_WipeInitFade();
  // 40 x 2048 = 81920 is more than the full 65536, so the level has to stop at 0 instead of going
  // negative.
  EXPECT_TRUE(TZ_WipeFadeStep(40));
  EXPECT_EQ(GL_GetWipeState().level, 0);
  EXPECT_TRUE(WorkIs(BLUE | OPAQUE));
}

TEST_F(WipeFade, TheDriverStartsOnItsFirstCallAndFreesTheImagesAtTheEnd) {
  Images(16, 8, RED, BLUE);
  // The first call both starts the fade and steps it: 65536 - 20480 leaves 45056. The second
  // leaves 24576, and the 20 tics of the third (40960) end it.
  EXPECT_FALSE(GL_WipeScreen(10));
  EXPECT_EQ(GL_GetWipeState().level, 0x10000 - 20480);
  EXPECT_TRUE(GL_GetWipeState().holdsimages);
  EXPECT_FALSE(GL_WipeScreen(10));
  EXPECT_TRUE(GL_WipeScreen(20));
  EXPECT_FALSE(GL_GetWipeState().holdsimages);
  EXPECT_NE(GL_GetWipeState().work, nullptr) << "the present step frees the work image";
  GL_FreeWipeImage();
  EXPECT_EQ(GL_GetWipeState().work, nullptr);
  // The next fade starts from the full level again.
  Images(16, 8, BLUE, RED);
  EXPECT_FALSE(GL_WipeScreen(1));
  EXPECT_EQ(GL_GetWipeState().level, 0x10000 - 2048);
}

TEST_F(WipeFade, AnEndImageOfAnotherSizeLeavesTheMissingPixelsBlack) {
  // The end image has 4 pixels for a window of 128, so only work[0] to work[3] have a blue to fade
  // to; the last pixel of the last row is checked as black.
  GL_SetWipeImages(std::vector<uint32_t>(16 * 8, RED), std::vector<uint32_t>(4, BLUE), 16, 8);
  TZ_WipeInitFade();
  EXPECT_TRUE(TZ_WipeFadeStep(32));
  const TGLWipeState s = GL_GetWipeState();
  EXPECT_EQ(s.work[0], BLUE | OPAQUE);
  EXPECT_EQ(s.work[s.workwidth * 7 + 15], OPAQUE);
}

class GLWipe : public GLCanvas {
 protected:
  GLWipe() : GLCanvas(320, 200) {}
  // The wipe is reset while the canvas still exists, before the base class takes it down.
  void TearDown() override {
    GL_ResetWipe();
    GLCanvas::TearDown();
  }
  static void Clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  static std::vector<uint32_t> Shown() {
    std::vector<uint32_t> frame(size_t(gl_screenwidth) * gl_screenheight);
    GL_ReadShownFrame(frame.data());
    return frame;
  }
  // Compares the three colour bytes with a tolerance of 1 for rounding in the rasteriser; the top
  // byte is ignored, so OPAQUE in the colour makes no difference.
  static bool AllNear(const std::vector<uint32_t>& frame, uint32_t colour) {
    for (uint32_t p : frame)
      for (int shift : {0, 8, 16})
        if (std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 1) return false;
    return true;
  }
};

TEST_F(GLWipe, TheStartImageIsTheFrameShownLastWhateverTheBackBufferHolds) {
  Clear(1, 0, 0);
  glx_Finish();
  Clear(0, 1, 0);  // what a swapped-away buffer may hold
  GL_WipeStartScreen();
  Clear(0, 0, 1);
  GL_WipeEndScreen();
  TZ_WipeInitFade();
  const TGLWipeState s = GL_GetWipeState();
  ASSERT_EQ(s.width, 320);
  std::vector<uint32_t> start;
  // Copies row by row to drop the padding, since a 320 pixel row sits in a work row of 512.
  for (int32_t y = 0; y < s.height; y++) start.insert(start.end(), s.work + y * s.workwidth, s.work + y * s.workwidth + s.width);
  EXPECT_TRUE(AllNear(start, RED));
  EXPECT_TRUE(TZ_WipeFadeStep(32));
  EXPECT_TRUE(AllNear({s.work, s.work + s.width}, BLUE | OPAQUE)) << "the end image: the drawn frame";
}

// Screenshots read the same copy, top row first: a frame with a red top
// half and a green bottom half, then other colours in the swapped-away
// buffer.
TEST_F(GLWipe, AScreenShotIsTheFrameShownTopRowFirst) {
  Clear(0, 1, 0);
  glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom, so y = 100 to 199 is the top half, which must come out as the
  // first 32000 pixels of the shot.
  glScissor(0, 100, 320, 100);
  Clear(1, 0, 0);
  glDisable(GL_SCISSOR_TEST);
  glx_Finish();
  Clear(0, 0, 1);
  std::vector<uint32_t> shot(size_t(gl_screenwidth) * gl_screenheight);
  I_ReadShownScreen32TopDown(shot.data());
  EXPECT_TRUE(AllNear({shot.begin(), shot.begin() + 320 * 100}, RED));
  EXPECT_TRUE(AllNear({shot.begin() + 320 * 100, shot.end()}, 0x00FF00));
}

TEST_F(GLWipe, HalfWayTheFrameShowsTheBlendOfBothImages) {
  Clear(1, 0, 0);
  glx_Finish();  // frame A shown
  GL_WipeStartScreen();
  Clear(0, 0, 1);  // frame B drawn, not swapped
  GL_WipeEndScreen();
  EXPECT_FALSE(GL_WipeScreen(16));
  GL_DrawWipe();  // the canvas is transparent
  // There is no glx_Finish between GL_DrawWipe and this read, so the test also relies on
  // GL_DrawWipe updating the shown copy. 16 tics leave 65536 - 32768 = 0x8000.
  EXPECT_TRUE(AllNear(Shown(), TZ_WipeBlendPixel(BLUE, RED, 0x8000)));
  EXPECT_TRUE(AllNear(Shown(), GREY));
  EXPECT_TRUE(GL_WipeScreen(16));
  GL_DrawWipe();
  EXPECT_TRUE(AllNear(Shown(), BLUE));
}

}  // namespace
