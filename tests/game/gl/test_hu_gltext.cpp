// The HUD text of the OpenGL build: in virtual coordinates on the canvas of
// the software frame's size, so as large on the screen as in mox.
#include <gtest/gtest.h>

#include <string>

#include "../../OPENGL/canvas_fixture.h"
#include "game/hu_fonts.h"
#include "game/hu_lib.h"
#include "game/hu_stuff.h"

namespace {

class GLHudText : public TCanvasTest {
 protected:
  void SetUp() override {
    TCanvasTest::SetUp();
    Window(1280, 800);  // canvas 640 x 400
    glyph = Solid(10, 7);
    glyphs.assign(size_t('_' - 33 + 1), TPatchRef(glyph.data()));
    font.glyphs = glyphs.data();
    font.count = static_cast<int32_t>(glyphs.size());
    font.first = 33;
    HU_CanvasText = true;
  }
  void TearDown() override {
    HU_CanvasText = false;
    TCanvasTest::TearDown();
  }
  // Columns of canvas row y that the text drew.
  std::string Drawn(int32_t y) {
    std::string row;
    for (int32_t x = 0; x < CanvasWidth; ++x) row += Pixel(x, y) == UNTOUCHED ? '.' : '#';
    return row;
  }

  std::string glyph;
  std::vector<TPatchRef> glyphs;
  hufont_t font;
  TKeep<hufont_t> keepfont_{hu_font};
};

TEST_F(GLHudText, ALineIsScaledAsInTheSoftwareFrameAndStopsAtTheFirstGlyphCrossingVirtual320) {
  hutextline_t line;
  HU_TextLineInit(line, 290, 20, &font, 33);
  HU_TextLineAddText(line, "a aa");
  HU_DrawTextLine(line, false);
  const std::string row = Drawn(41);
  EXPECT_EQ(row.substr(580, 20), std::string(20, '#')) << "twice as wide, upper-cased";
  EXPECT_EQ(row.substr(600, 8), "........") << "a blank is 4 virtual pixels";
  EXPECT_EQ(row.substr(608, 20), std::string(20, '#'));
  EXPECT_EQ(row.substr(628), std::string(12, '.')) << "the third glyph would cross x 320";
  EXPECT_NE(Pixel(580, 53), UNTOUCHED) << "7 virtual rows are 14";
  EXPECT_EQ(Pixel(580, 54), UNTOUCHED);
  EXPECT_EQ(Pixel(580, 39), UNTOUCHED);
}

TEST_F(GLHudText, TheCursorFollowsTheTextWhenItFits) {
  hutextline_t line;
  HU_TextLineInit(line, 0, 0, &font, 33);
  HU_TextLineAddText(line, "AB");
  HU_DrawTextLine(line, true);
  EXPECT_EQ(Drawn(1).substr(0, 61), std::string(60, '#') + ".");
}

}  // namespace
