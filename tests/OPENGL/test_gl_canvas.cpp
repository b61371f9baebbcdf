// The canvas as screen 0: its sizes and scale tables, its palette's alpha,
// pictures, copies, shading and the 4:3 squeeze drawn into it, and the
// picture operations of the OpenGL texture loader.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OPENGL/v_canvas.h"
#include "canvas_fixture.h"
#include "resources/t_colors.h"
#include "resources/t_texture.h"
#include "resources/v_copyrect.h"
#include "resources/v_pages.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"

namespace {

using Canvas = TCanvasTest;

// The canvas is the software build's frame, stretched over the window as mox
// stretches its frame: the 2D is as large on the screen in both programs.
TEST_F(Canvas, TheCanvasHasTheSoftwareFrameSizeWhateverTheWindow) {
  // The columns are window, requested frame, resulting canvas and texture. The texture sides are
  // the next powers of two: 640 x 400 needs 1024 x 512. In the last two rows the request itself is
  // adjusted: 801 x 199 becomes 800 x 200, and 300 x 500 becomes 320 x 320.
  const struct {
    int32_t width, height, framewidth, frameheight, canvaswidth, canvasheight, texturewidth, textureheight;
  } cases[] = {
      {1920, 1080, 640, 400, 640, 400, 1024, 512},   {800, 600, 640, 400, 640, 400, 1024, 512},
      {1024, 1280, 640, 400, 640, 400, 1024, 512},   {1920, 1200, 1280, 1024, 1280, 1024, 2048, 1024},
      {800, 500, 801, 199, 800, 200, 1024, 256},     {800, 500, 300, 500, 320, 320, 512, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " frame " +
                 std::to_string(c.framewidth) + "x" + std::to_string(c.frameheight));
    Window(c.width, c.height, {}, c.framewidth, c.frameheight);
    EXPECT_EQ(CanvasWidth, c.canvaswidth) << "limited as the software build limits its frame";
    EXPECT_EQ(CanvasHeight, c.canvasheight);
    EXPECT_EQ(CanvasTextureWidth, c.texturewidth);
    EXPECT_EQ(CanvasTextureHeight, c.textureheight);
    EXPECT_EQ(V_GetScreenWidth(0), c.canvaswidth);
    EXPECT_EQ(V_GetScreenHeight(1), c.canvasheight);
    // Screen 4 is the virtual page and keeps its width of 320 whatever the canvas is.
    EXPECT_EQ(V_GetScreenWidth(4), 320);
  }
}

TEST_F(Canvas, VirtualCoordinatesScaleToTheCanvas) {
  Window(1920, 1080, {}, 800, 600);
  EXPECT_EQ(V_ScaleX(0), 0);
  // Positions outside the virtual screen are held at its edges: -5 gives 0, and 400 gives the full
  // 800.
  EXPECT_EQ(V_ScaleX(-5), 0);
  EXPECT_EQ(V_ScaleX(320), 800);
  EXPECT_EQ(V_ScaleX(400), 800);
  EXPECT_EQ(V_ScaleX(160), 400);
  EXPECT_EQ(V_ScaleX(1), 2) << "2.5 truncated";
  // 159 x 600 / 200 = 477 exactly.
  EXPECT_EQ(V_ScaleY(159), 477);
  EXPECT_EQ(V_ScaleY(200), 600);
  // The whole-number factor is 0 where there is none: 800 / 320 is 2.5, while 600 / 200 is 3.
  EXPECT_EQ(VirtualScaleX, 0);
  EXPECT_EQ(VirtualScaleY, 3);
}

TEST_F(Canvas, WindowPixelsMapToCanvasPixelsPerAxisRoundedHalfToEven) {
  // The canvas is 640 x 400 here, half the window on both axes, so odd window positions fall
  // exactly between two canvas pixels.
  Window(1280, 800);
  EXPECT_EQ(V_WindowToCanvasX(1280), 640);
  EXPECT_EQ(V_WindowToCanvasX(5), 2);  // 2.5
  EXPECT_EQ(V_WindowToCanvasX(7), 4);  // 3.5
  EXPECT_EQ(V_WindowToCanvasY(5), 2);
  // Now the axes differ: 640 / 800 = 0.8 across and 400 / 600 = two thirds down.
  Window(800, 600);
  EXPECT_EQ(V_WindowToCanvasX(3), 2);  // 2.4
  EXPECT_EQ(V_WindowToCanvasY(600), 400) << "the canvas need not keep the window's shape";
  EXPECT_EQ(V_WindowToCanvasY(3), 2);  // 2.0
}

// A line of glyphs drawn one source pixel per column on the 320 x 200 page,
// copied onto the canvas and squeezed into 4:3 as the briefing is: every
// column of every glyph arrives, at each window size.
TEST_F(Canvas, TextOnAPageKeepsEveryGlyphColumnAtEveryWindowSize) {
  intermissionstretch = true;
  // 24 glyphs of 6 columns give 144 columns from 140 to 283, which fit on the page. Their colours
  // run from 1 to 144, so each is different and none is the transparent index 0.
  constexpr int32_t LEFT = 140, ROW = 100, GLYPHS = 24, GLYPHWIDTH = 6;
  const struct {
    int32_t width, height;
  } windows[] = {{800, 500}, {800, 600}, {1920, 1080}, {1920, 1200}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    Window(w.width, w.height);
    // The page is cleared for each window, so no column left from the window before can count as
    // arrived.
    std::fill_n(ScreenBuffers[4], V_ScreensByteSize(4), 0);
    std::vector<std::string> glyphs;
    for (int32_t g = 0; g < GLYPHS; g++) {
      // Each column its own colour: one that vanishes is missed.
      glyphs.push_back(SolidPicture(GLYPHWIDTH, 7, [g](int32_t c, int32_t) { return 1 + g * GLYPHWIDTH + c; }));
      V_DrawPatch(LEFT + g * GLYPHWIDTH, ROW, 4, glyphs.back().data(), false);
    }
    // The page must be on the canvas before the squeeze, which works on the canvas itself.
    V_CopyRect(0, 0, 4, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
    V_PillarBoxPage();
    std::set<uint32_t> arrived;
    // The row is taken from the middle of the 7-row glyphs, away from their upper and lower edges.
    const int32_t row = V_ScaleY(ROW + 3);
    // Only the colours of the row are collected, not their places: the squeeze may move or widen a
    // column, but must not drop one.
    for (int32_t x = 0; x < CanvasWidth; x++) arrived.insert(Pixel(x, row));
    for (int32_t c = 0; c < GLYPHS * GLYPHWIDTH; c++)
      EXPECT_TRUE(arrived.count(Palette32[1 + c])) << "glyph " << c / GLYPHWIDTH << " column " << c % GLYPHWIDTH;
  }
}

TEST_F(Canvas, PaletteIndexZeroIsTransparentAndTheRestOpaque) {
  Window(640, 400);
  std::vector<uint8_t> palette(768);
  // Entry n is the grey (n, n, n).
  for (int i = 0; i < 768; ++i) palette[size_t(i)] = uint8_t(i / 3);
  usegamma = 0;
  V_SetPalette(palette.data());
  EXPECT_EQ(CanvasPalette32[0] >> 24, 0u);
  for (int i : {1, 128, 255}) EXPECT_EQ(CanvasPalette32[i] >> 24, 0xFFu) << i;
  // Two columns of one pixel each, the left with index 0 and the right with index 7. The left one
  // must end up with alpha 0.
  const std::string picture = picfix::PatchBytes(2, 1, 0, 0, {{{0, {0}}}, {{0, {7}}}});
  V_DrawPatch(10, 10, 0, picture.data(), false);
  EXPECT_EQ(Pixel(10, 10) >> 24, 0u);
  EXPECT_EQ(Pixel(11, 10), CanvasPalette32[7]);
}

TEST_F(Canvas, ASecondPostWhoseDeltaDoesNotGrowContinuesBelowTheFirst) {
  Window(640, 400);
  // The second post starts at 5, which is not below the first one's 10, so it counts from the
  // first post's start: 10 + 5 = 15. Taken as a plain row it would land at 5, which must stay
  // untouched.
  const std::string picture = picfix::PatchBytes(1, 40, 0, 0, {{{10, {1, 2}}, {5, {3}}}});
  V_DrawPatch(0, 0, 0, picture.data(), false);
  EXPECT_EQ(Pixel(0, 10), Palette32[1]);
  EXPECT_EQ(Pixel(0, 11), Palette32[2]);
  EXPECT_EQ(Pixel(0, 15), Palette32[3]);
  EXPECT_EQ(Pixel(0, 5), UNTOUCHED);
}

// Picture offsets come from data files: far outside the canvas nothing is
// written beyond it.
TEST_F(Canvas, PicturesAndCopiesOutsideTheCanvasAreClipped) {
  Window(640, 400);
  const std::string picture = Solid(64, 64);
  const struct {
    int32_t x, y;
    bool scaled;
  } places[] = {{-30, -30, false}, {500, 300, false}, {300, 190, true}, {-32000, 32000, true}, {480, -20, false}};
  for (const auto& p : places) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    // The canvas is refilled for each place, so a stray pixel is reported for the place that
    // caused it.
    std::fill(canvas.begin(), canvas.end(), UNTOUCHED);
    V_DrawPatch(p.x, p.y, 0, picture.data(), p.scaled);
    V_DrawPatchTransparent(p.x, p.y, 0, picture.data(), p.scaled);
    EXPECT_EQ(TouchedOutside(0, 0, CanvasWidth, CanvasHeight), 0);
  }
  // The scaled page is already as large as the canvas, so moved to (200, 150) it runs over the
  // right and the lower edge.
  V_CopyRect(0, 0, 4, 320, 200, 200, 150, 0, true);
  EXPECT_EQ(TouchedOutside(0, 0, CanvasWidth, CanvasHeight), 0);
}

TEST_F(Canvas, HalfTransparentPixelsAverageAndGetAlpha128) {
  Window(640, 400);
  const std::string picture = picfix::PatchBytes(1, 1, 0, 0, {{{0, {9}}}});
  Pixel(3, 4) = 0xFF204060u;
  V_DrawPatchTransparent(3, 4, 0, picture.data(), false);
  // The colour is the average of the old pixel and the picture's. The alpha is set to 0x80
  // whatever it was before.
  EXPECT_EQ(Pixel(3, 4), 0x80000000u | T_ColorAverage(0xFF204060u, Palette32[9]));
}

TEST_F(Canvas, BlendedCopiesAreOpaqueAndAWeightOfOneCountsAsJustBelowOne) {
  Window(640, 400);
  // The source of every copy below is this single pixel of the page.
  At(4, 0, 0) = 9;
  const struct {
    int32_t alpha;
    uint32_t expected;
  } cases[] = {
      {65536, 0xFF000000u | T_ColorMix(Palette32[9], 0x00102030u, 65535)},
      {65535, 0xFF000000u | T_ColorMix(Palette32[9], 0x00102030u, 65535)},
      {65537, 0x00102030u},
      {32768, 0xFF000000u | T_ColorMix(Palette32[9], 0x00102030u, 32768)},
      {0, Palette32[9]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    // Each copy blends with what is already there, so the target is set again for every case.
    Pixel(0, 0) = 0x00102030u;
    V_CopyRectAlpha(0, 0, 4, 1, 1, 0, 0, 0, false, c.alpha);
    EXPECT_EQ(Pixel(0, 0), c.expected);
  }
}

TEST_F(Canvas, ShadingHalvesTheColourAndSetsAlpha128WithinTheCanvas) {
  Window(640, 400);
  std::fill_n(canvas.begin(), CanvasWidth * CanvasHeight, 0xFF804020u);
  // A count of -1 shades from the start to the end of the canvas. Each colour part is halved,
  // 0x804020 to 0x402010, and the pixel just past the end must not change.
  V_ShadeScreen(0, -1);
  EXPECT_EQ(Pixel(0, 0), 0x80402010u);
  EXPECT_EQ(Pixel(CanvasWidth - 1, CanvasHeight - 1), 0x80402010u);
  EXPECT_EQ(canvas[size_t(CanvasWidth) * CanvasHeight], UNTOUCHED);
  // Only two pixels are left from this start, so 98 of the 100 are cut off. The last pixel is
  // shaded a second time, from 0x402010 to 0x201008.
  V_ShadeScreen(CanvasWidth * CanvasHeight - 2, 100);
  EXPECT_EQ(Pixel(CanvasWidth - 1, CanvasHeight - 1), 0x80201008u);
  EXPECT_EQ(canvas[size_t(CanvasWidth) * CanvasHeight], UNTOUCHED) << "clipped at the canvas end";
}

TEST_F(Canvas, WidePagesGetOpaqueBlackSideBandsAndFourThirdsStay) {
  intermissionstretch = true;
  Window(1920, 1080);
  std::fill_n(canvas.begin(), CanvasWidth * CanvasHeight, 0xFF808080u);
  V_PillarBoxPage();
  EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
  // At 4:3 a height of 400 needs about 533 of the 640 columns. The rest is taken as 17 percent, 8
  // on each side, and 640 x 8 / 100 gives 51. Columns 0 to 50 are black on the left, and the right
  // band starts at 590.
  EXPECT_EQ(Pixel(50, 300), 0xFF000000u) << "17 % of 640 x 400 beyond 4:3, 8 % a side";
  EXPECT_EQ(Pixel(51, 300), 0xFF808080u);
  EXPECT_EQ(Pixel(640 - 51, 300), 0xFF808080u);
  EXPECT_EQ(Pixel(640 - 50, 399), 0xFF000000u);
  // The window is as wide as before, but the canvas is now 640 x 480. Its own shape decides, so no
  // bands are drawn.
  Window(1920, 1080, {}, 640, 480);
  std::fill_n(canvas.begin(), CanvasWidth * CanvasHeight, 0xFF808080u);
  V_PillarBoxPage();
  EXPECT_EQ(Pixel(0, 0), 0xFF808080u);
}

TEST_F(Canvas, DrawingBeforeTheCanvasExistsDoesNothing) {
  Window(640, 400);
  // The drawing calls look at this pointer, while the test's own buffer stays in place and can
  // still be checked.
  Canvas32 = nullptr;
  const std::string picture = Solid(8, 8);
  V_DrawPatch(0, 0, 0, picture.data(), true);
  V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
  V_ShadeScreen(0, -1);
  // The excepted rectangle is empty, so the whole buffer must be untouched.
  EXPECT_EQ(TouchedOutside(0, 0, 0, 0), 0);
}

// One operation on a row of four pixels, with the values expected after it. The first row of cases
// shows that SetAlpha replaces the alpha of every pixel, even of one that is all zero.
struct TPictureCase {
  const char* name;
  void (*operation)(TTexture&);
  uint32_t in[4];
  uint32_t out[4];
};

TEST(GLPictureOperations, AlphaOpaqueAndTransparentColours) {
  // MakeOpaque also lifts pure black to 0x010101, whatever its alpha was, but leaves other colours
  // as they are: 0x7F000001 only changes its alpha.
  const TPictureCase cases[] = {
      {"SetAlpha", [](TTexture& t) { t.SetAlpha(0x40); },
       {0xFF000000u, 0x00123456u, 0x80FFFFFFu, 0},
       {0x40000000u, 0x40123456u, 0x40FFFFFFu, 0x40000000u}},
      {"MakeOpaque", [](TTexture& t) { t.MakeOpaque(); },
       {0x00000000u, 0x80000000u, 0x00010203u, 0x7F000001u},
       {0xFF010101u, 0xFF010101u, 0xFF010203u, 0xFF000001u}},
      {"ClearTransparentColors",
       [](TTexture& t) {
         // Both colours are compared with all 32 bits, alpha included, and a match becomes 0.
         // 0x00FF00FE misses the first colour by one and stays. With no colour set, as in the last
         // case, nothing is cleared.
         t.SetTransparentColor1(0x00FF00FFu);
         t.SetTransparentColor2(0xFF00FFFFu);
         t.ClearTransparentColors();
       },
       {0x00FF00FFu, 0xFF00FFFFu, 0x00FF00FEu, 0x12345678u},
       {0, 0, 0x00FF00FEu, 0x12345678u}},
      {"ClearTransparentColors, none set", [](TTexture& t) { t.ClearTransparentColors(); },
       {0, 0x00FF00FFu, 1, 2},
       {0, 0x00FF00FFu, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTexture picture;
    picture.SetBytesPerPixel(4);
    picture.SetWidth(4);
    picture.SetHeight(1);
    picture.SetRow(0, 0, 32, c.in, 4);
    c.operation(picture);
    uint32_t row[4] = {};
    picture.GetRow32(0, 4, row);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row[i], c.out[i]) << i;
  }
}

}  // namespace
