// The palette flash colours, the flat fill's extent and repeats, a picture's
// window rectangle and the view outline's corners; none of it needs a context.
#include <gtest/gtest.h>

#include "Base/m_defaults.h"
#include "OPENGL/gl_2d.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"

namespace {

// Each case pairs a number with the red, green, blue and alpha of its flash. Numbers 0, 14 and 21
// give no tint, so all four parts are zero.
TEST(GLPaletteEffect, NumbersGiveTheirFlashColoursLimitedToOne) {
  const struct {
    int32_t palette;
    std::array<float, 4> colour;
  } cases[] = {
      {4, {1.0f, 0, 0, 0.4f}},        {1, {0.5f, 0, 0, 0.1f}},
      {9, {1.0f, 0.8f, 0.1f, 1 / 11.0f}}, {12, {1.0f, 1.0f, 0.4f, 4 / 11.0f}},
      {13, {0.4f, 1.0f, 0, 0.2f}},    {14, {0, 0, 0, 0}},
      {0, {0, 0, 0, 0}},              {21, {0, 0, 0, 0}},
  };
  TKeep<int32_t> keep(glx_PaletteEffectNumber);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.palette);
    glx_SetPaletteEffect(c.palette);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(glx_PaletteEffectColor[i], c.colour[i]) << i;
    EXPECT_EQ(glx_PaletteEffectNumber, c.palette);
  }
}

TEST(GLPaletteEffect, ANegativeNumberRepeatsTheLastOne) {
  TKeep<int32_t> keep(glx_PaletteEffectNumber);
  glx_SetPaletteEffect(9);
  const auto nine = glx_PaletteEffectColor;
  // A negative number is no palette of its own: colour and number both stay those of 9, and -1 is
  // not stored.
  glx_SetPaletteEffect(-1);
  EXPECT_EQ(glx_PaletteEffectColor, nine);
  EXPECT_EQ(glx_PaletteEffectNumber, 9);
}

TEST(GLFlatFill, TheFlatRepeatsOverTheRowsAboveAScaledStatusBar) {
  TKeep<int32_t, int32_t> keep(gl_screenwidth, gl_screenheight);
  gl_screenwidth = 640;
  gl_screenheight = 400;
  const TGLFlatFill fill = glx_FlatFillQuad(64, 64);
  EXPECT_EQ(fill.width, 640);
  // The status bar takes 41 of 200 virtual rows: 400 x 41 / 200 = 82 window rows, which leaves 318
  // for the flat.
  EXPECT_EQ(fill.height, 400 - 82);
  // Repeats are counted in virtual pixels, not window pixels: 320 / 64 = 5 across and (200 - 41) /
  // 64 down, so the pattern grows with the window.
  EXPECT_FLOAT_EQ(fill.srepeat, 5.0f);
  EXPECT_FLOAT_EQ(fill.trepeat, 159.0f / 64);
  gl_screenheight = 1080;
  EXPECT_EQ(glx_FlatFillQuad(128, 32).height, 1080 - 221) << "1080 x 41 / 200 truncated";
}

TEST(GLPatch2D, APictureLandsByItsOffsetsAndScalesAboutItsCentre) {
  TKeep<int32_t, int32_t> keep(gl_screenwidth, gl_screenheight);
  gl_screenwidth = 640;
  gl_screenheight = 400;
  GLTexture record;
  record.width = record.pic_width = 24;
  record.height = record.pic_height = 10;
  record.pot_width = 32;
  record.pot_height = 16;
  record.left_offset = 4;
  record.top_offset = 2;
  const TGLPatchQuad own = glx_PatchQuad(record, 10, 20, GL2D_KEEPCACHED, 1.0f, 1.0f);
  // The offsets are subtracted from the position: 10 - 4 = 6 and 20 - 2 = 18.
  EXPECT_FLOAT_EQ(own.left, 6);
  EXPECT_FLOAT_EQ(own.top, 18);
  EXPECT_FLOAT_EQ(own.width, 24);
  EXPECT_FLOAT_EQ(own.height, 10);
  EXPECT_FLOAT_EQ(own.uleft, 0);
  // The picture fills only part of its power-of-two texture: 24 / 32 across and 10 / 16 down.
  // Going up to 1 would show the padding.
  EXPECT_FLOAT_EQ(own.uright, 0.75f);
  EXPECT_FLOAT_EQ(own.vbottom, 0.625f);

  const TGLPatchQuad scaled = glx_PatchQuad(record, 10, 20, GL2D_SCALED | GL2D_MIRRORED, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(scaled.width, 96) << "48 window pixels doubled";
  // The window is twice the virtual screen, so the plain quad starts at (10 - 4) x 2 = 12 and is
  // 48 wide. Doubling about its centre at 36 moves the left edge to 36 - 48 = -12. The height
  // factor is 1, so top and height only follow the window.
  EXPECT_FLOAT_EQ(scaled.left, 12 - 24);
  EXPECT_FLOAT_EQ(scaled.top, 36);
  EXPECT_FLOAT_EQ(scaled.height, 20);
  EXPECT_FLOAT_EQ(scaled.uleft, 0.75f);
  EXPECT_FLOAT_EQ(scaled.uright, 0);
}

TEST(GLViewBorder, TheOutlineSitsOnePixelOutsideAReducedViewAndNotAtFullView) {
  TKeep<int32_t, int32_t, int32_t, int32_t> keep(viewwindowx, viewwindowy, viewwidth, viewheight);
  viewwindowx = viewwindowy = 0;
  viewwidth = 640;
  viewheight = 400;
  // A view as large as the window has no outline, and the result is empty.
  EXPECT_FALSE(glx_ViewBorderCorners());
  viewwindowx = 64;
  viewwindowy = 32;
  viewwidth = 512;
  viewheight = 254;
  // Left and top are 64 - 1 and 32 - 1; right and bottom are 64 + 512 + 1 and 32 + 254 + 1.
  EXPECT_EQ(glx_ViewBorderCorners(), (std::array<int32_t, 4>{63, 31, 577, 287}));
}

}  // namespace
