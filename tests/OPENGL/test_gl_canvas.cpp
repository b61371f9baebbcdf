// The canvas as screen 0: its sizes and scale tables, its palette's alpha,
// pictures, copies, shading and the 4:3 squeeze drawn into it, and the
// picture operations of the OpenGL texture loader.
#include <gtest/gtest.h>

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

TEST_F(Canvas, TheWindowSizeChoosesCanvasAndTexture) {
  const struct {
    int32_t width, height, canvaswidth, canvasheight, texture;
  } cases[] = {
      {1920, 1080, 1024, 576, 1024}, {800, 600, 512, 384, 512},    {1024, 1280, 1024, 1024, 1024},
      {640, 400, 512, 320, 512},     {1023, 1023, 512, 512, 512},  {2048, 1001, 1024, 500, 1024},
      {2048, 1003, 1024, 502, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Window(c.width, c.height);
    EXPECT_EQ(CanvasWidth, c.canvaswidth);
    EXPECT_EQ(CanvasHeight, c.canvasheight) << "halves round to even";
    EXPECT_EQ(CanvasTextureWidth, c.texture);
    EXPECT_EQ(CanvasTextureHeight, c.texture);
    EXPECT_EQ(V_GetScreenWidth(0), c.canvaswidth);
    EXPECT_EQ(V_GetScreenHeight(1), c.canvasheight);
    EXPECT_EQ(V_GetScreenWidth(4), 320);
  }
}

TEST_F(Canvas, VirtualCoordinatesScaleToTheCanvas) {
  Window(1920, 1080);
  EXPECT_EQ(V_ScaleX(0), 0);
  EXPECT_EQ(V_ScaleX(-5), 0);
  EXPECT_EQ(V_ScaleX(320), 1024);
  EXPECT_EQ(V_ScaleX(400), 1024);
  EXPECT_EQ(V_ScaleX(160), 512);
  EXPECT_EQ(V_ScaleX(1), 3);
  EXPECT_EQ(V_ScaleY(159), 457) << "159 x 576 / 200 truncated";
  EXPECT_EQ(V_ScaleY(200), 576);
  EXPECT_EQ(VirtualScaleX, 0);
}

TEST_F(Canvas, WindowPixelsMapToCanvasPixelsRoundedHalfToEven) {
  Window(640, 400);
  EXPECT_EQ(V_WindowToCanvasX(640), 512);
  EXPECT_EQ(V_WindowToCanvasX(5), 4);   // 4.0
  EXPECT_EQ(V_WindowToCanvasX(10), 8);  // 8.0
  EXPECT_EQ(V_WindowToCanvasX(3), 2);   // 2.4
  Window(2560, 1440);
  EXPECT_EQ(V_WindowToCanvasX(5), 2);  // 2.0
  EXPECT_EQ(V_WindowToCanvasY(5), 2);
  EXPECT_EQ(V_WindowToCanvasY(300 * 2560), 300 * 1024) << "canvas row x window width lands on that canvas row";
}

TEST_F(Canvas, PaletteIndexZeroIsTransparentAndTheRestOpaque) {
  Window(640, 400);
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[size_t(i)] = uint8_t(i / 3);
  usegamma = 0;
  V_SetPalette(palette.data());
  EXPECT_EQ(CanvasPalette32[0] >> 24, 0u);
  for (int i : {1, 128, 255}) EXPECT_EQ(CanvasPalette32[i] >> 24, 0xFFu) << i;
  const std::string picture = picfix::PatchBytes(2, 1, 0, 0, {{{0, {0}}}, {{0, {7}}}});
  V_DrawPatch(10, 10, 0, picture.data(), false);
  EXPECT_EQ(Pixel(10, 10) >> 24, 0u);
  EXPECT_EQ(Pixel(11, 10), CanvasPalette32[7]);
}

TEST_F(Canvas, ASecondPostWhoseDeltaDoesNotGrowContinuesBelowTheFirst) {
  Window(640, 400);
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
    std::fill(canvas.begin(), canvas.end(), UNTOUCHED);
    V_DrawPatch(p.x, p.y, 0, picture.data(), p.scaled);
    V_DrawPatchTransparent(p.x, p.y, 0, picture.data(), p.scaled);
    EXPECT_EQ(TouchedOutside(0, 0, CanvasWidth, CanvasHeight), 0);
  }
  V_CopyRect(0, 0, 4, 320, 200, 200, 150, 0, true);
  EXPECT_EQ(TouchedOutside(0, 0, CanvasWidth, CanvasHeight), 0);
}

TEST_F(Canvas, HalfTransparentPixelsAverageAndGetAlpha128) {
  Window(640, 400);
  const std::string picture = picfix::PatchBytes(1, 1, 0, 0, {{{0, {9}}}});
  Pixel(3, 4) = 0xFF204060u;
  V_DrawPatchTransparent(3, 4, 0, picture.data(), false);
  EXPECT_EQ(Pixel(3, 4), 0x80000000u | T_ColorAverage(0xFF204060u, Palette32[9]));
}

TEST_F(Canvas, BlendedCopiesAreOpaqueAndAWeightOfOneCountsAsJustBelowOne) {
  Window(640, 400);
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
    Pixel(0, 0) = 0x00102030u;
    V_CopyRectAlpha(0, 0, 4, 1, 1, 0, 0, 0, false, c.alpha);
    EXPECT_EQ(Pixel(0, 0), c.expected);
  }
}

TEST_F(Canvas, ShadingHalvesTheColourAndSetsAlpha128WithinTheCanvas) {
  Window(640, 400);
  std::fill_n(canvas.begin(), CanvasWidth * CanvasHeight, 0xFF804020u);
  V_ShadeScreen(0, -1);
  EXPECT_EQ(Pixel(0, 0), 0x80402010u);
  EXPECT_EQ(Pixel(CanvasWidth - 1, CanvasHeight - 1), 0x80402010u);
  EXPECT_EQ(canvas[size_t(CanvasWidth) * CanvasHeight], UNTOUCHED);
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
  EXPECT_EQ(Pixel(121, 300), 0xFF000000u);
  EXPECT_EQ(Pixel(122, 300), 0xFF808080u);
  EXPECT_EQ(Pixel(1024 - 122, 300), 0xFF808080u);
  EXPECT_EQ(Pixel(1024 - 121, 575), 0xFF000000u);
  Window(800, 600);
  std::fill_n(canvas.begin(), CanvasWidth * CanvasHeight, 0xFF808080u);
  V_PillarBoxPage();
  EXPECT_EQ(Pixel(0, 0), 0xFF808080u);
}

TEST_F(Canvas, DrawingBeforeTheCanvasExistsDoesNothing) {
  Window(640, 400);
  Canvas32 = nullptr;
  const std::string picture = Solid(8, 8);
  V_DrawPatch(0, 0, 0, picture.data(), true);
  V_CopyRect(0, 0, 4, 320, 200, 0, 0, 0, true);
  V_ShadeScreen(0, -1);
  EXPECT_EQ(TouchedOutside(0, 0, 0, 0), 0);
}

struct TPictureCase {
  const char* name;
  void (*operation)(TTexture&);
  uint32_t in[4];
  uint32_t out[4];
};

TEST(GLPictureOperations, AlphaOpaqueAndTransparentColours) {
  const TPictureCase cases[] = {
      {"SetAlpha", [](TTexture& t) { t.SetAlpha(0x40); },
       {0xFF000000u, 0x00123456u, 0x80FFFFFFu, 0},
       {0x40000000u, 0x40123456u, 0x40FFFFFFu, 0x40000000u}},
      {"MakeOpaque", [](TTexture& t) { t.MakeOpaque(); },
       {0x00000000u, 0x80000000u, 0x00010203u, 0x7F000001u},
       {0xFF010101u, 0xFF010101u, 0xFF010203u, 0xFF000001u}},
      {"ClearTransparentColors",
       [](TTexture& t) {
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
