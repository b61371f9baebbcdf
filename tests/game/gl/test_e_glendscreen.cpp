// The exit screen of the OpenGL build: the cells' picture as a 1024 x 256
// texture image through the canvas palette, blinking cells, the image freed
// at shut-down, and the end screen drawn over the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../OPENGL/gl_golden.h"
#include "../../OPENGL/glcanvas_fixture.h"
#include "OPENGL/gl_endscreen.h"
#include "OPENGL/gl_shownframe.h"
#include "game/e_exitscreen.h"
#include "resources/tz_builtins.h"
#include "resources/v_nearestcolor.h"

namespace {

// Cell 0 'A' blinking bright white on black, cell 1 'M' yellow on blue, a code
// 0 cell red on green at 2, the text "MOX" at the start of row 12 in light
// cyan on magenta, the last cell 'Z' white on red.
std::vector<uint8_t> FixtureScreen() {
  std::vector<uint8_t> cells(E_SCREENBYTES, 0);
  const auto put = [&](int32_t cell, uint8_t code, uint8_t attribute) {
    cells[2 * cell] = code;
    cells[2 * cell + 1] = attribute;
  };
  put(0, 'A', 0x8F);
  put(1, 'M', 0x1E);
  put(2, 0, 0x24);
  for (int32_t i = 0; i < 3; i++) put(12 * 80 + i, uint8_t("MOX"[i]), 0x5B);
  put(1999, 'Z', 0x4F);
  return cells;
}

class GLEndScreen : public GLCanvas {
 protected:
  GLEndScreen() : GLCanvas(320, 200, {{"ENDTARNO", FixtureScreen()}}) {}
  void SetUp() override {
    GLCanvas::SetUp();
    E_EndScreenOutput = {GL_MakeEndScreenImage, GL_FreeEndScreenImage};
    E_Init();
  }
  void TearDown() override {
    E_ShutDown();
    GLCanvas::TearDown();
  }
  static uint32_t Image(int32_t x, int32_t y) { return GL_EndScreenImage()[y * GL_ENDTEXTUREWIDTH + x]; }
  static uint32_t Colour(uint32_t rgb) {
    return CanvasPalette32[V_NearestColorIndex(PlainPalette32, rgb, 0, 255)] | 0xFF000000u;
  }
  static bool Ink(uint8_t code, int32_t k, int32_t j) {
    const int32_t g = code - 1;
    return TZ_DOSSmallFontAtlas[((g / 16) * 8 + j) * TZ_DOSSMALLFONTSIDE + (g % 16) * 8 + k] != 0;
  }

  TKeep<TEndScreenOutput> keepoutput_{E_EndScreenOutput};
};

TEST_F(GLEndScreen, TheCellsFillTheTopLeftOfAnOpaqueTextureImage) {
  E_DrawEndScreen();
  ASSERT_NE(GL_EndScreenImage(), nullptr);
  for (int32_t j = 0; j < 8; j++)
    for (int32_t k = 0; k < 8; k++) {
      ASSERT_EQ(Image(8 + k, j), Ink('M', k, j) ? Colour(0xFFFF55) : Colour(0x0000AA)) << k << "," << j;
      ASSERT_EQ(Image(16 + k, j), Colour(0x00AA00)) << "code 0: its background";
      ASSERT_EQ(Image(632 + k, 192 + j), Ink('Z', k, j) ? Colour(0xFFFFFF) : Colour(0xAA0000));
    }
  EXPECT_EQ(Image(640, 0), 0u) << "beyond the picture the image stays zero";
  EXPECT_EQ(Image(0, 200), 0u);
  EXPECT_EQ(Image(1023, 255), 0u);
}

TEST_F(GLEndScreen, ABlinkingCellShowsItsGlyphWhiteOnBlackThenABlackCell) {
  const auto cell = [](bool shown) {
    for (int32_t j = 0; j < 8; j++)
      for (int32_t k = 0; k < 8; k++)
        if (Image(k, j) != (shown && Ink('A', k, j) ? Colour(0xFFFFFF) : Colour(0x000000))) return false;
    return true;
  };
  E_DrawEndScreen();
  EXPECT_TRUE(cell(true));
  E_Ticker();
  E_DrawEndScreen();
  EXPECT_TRUE(cell(false));
  for (int32_t t = 0; t < 17; t++) E_Ticker();
  E_DrawEndScreen();
  EXPECT_TRUE(cell(true));
}

TEST_F(GLEndScreen, ShutDownFreesTheTextureImage) {
  E_DrawEndScreen();
  ASSERT_NE(GL_EndScreenImage(), nullptr);
  E_ShutDown();
  EXPECT_EQ(GL_EndScreenImage(), nullptr);
}

TEST_F(GLEndScreen, TheEndScreenCoversTheWindow) {
  E_DrawEndScreen();
  GL_DrawEndScreen();
  std::vector<uint32_t> frame(size_t(320) * 200);
  GL_ReadShownFrame(frame.data());
  I_FlipScreen32(frame.data());
  // Two picture columns a window column: the first column of 'Z''s cell.
  EXPECT_EQ(frame[size_t(199) * 320 + 316], Colour(0xAA0000) & 0x00FFFFFF);
  EXPECT_TRUE(glgolden::FrameMatches("gl04_endscreen", frame, 320, 200));
}

}  // namespace
