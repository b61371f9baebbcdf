// The HUD text of the OpenGL build: unscaled in canvas pixels, ending at the
// canvas's right edge, and the title lines on canvas rows.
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
    Window(640, 400);  // canvas 512 x 320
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
  // Columns of canvas row y + 1 that the text drew.
  std::string Drawn(int32_t y) {
    std::string row;
    for (int32_t x = 0; x < CanvasWidth; ++x) row += Pixel(x, y + 1) == UNTOUCHED ? '.' : '#';
    return row;
  }

  std::string glyph;
  std::vector<TPatchRef> glyphs;
  hufont_t font;
  TKeep<hufont_t> keepfont_{hu_font};
};

TEST_F(GLHudText, ALineStopsAtTheFirstGlyphCrossingTheCanvasEdgeAndBlanksAreFourPixels) {
  hutextline_t line;
  HU_TextLineInit(line, 486, 20, &font, 33);
  HU_TextLineAddText(line, "a aa");
  HU_DrawTextLine(line, false);
  const std::string row = Drawn(20);
  EXPECT_EQ(row.substr(486, 10), std::string(10, '#')) << "unscaled, upper-cased";
  EXPECT_EQ(row.substr(496, 4), "....");
  EXPECT_EQ(row.substr(500, 10), std::string(10, '#'));
  EXPECT_EQ(row.substr(510), "..") << "the third glyph would cross the edge";
  EXPECT_EQ(Pixel(486, 27), UNTOUCHED) << "7 rows high";
}

TEST_F(GLHudText, TheCursorFollowsTheTextWhenItFits) {
  hutextline_t line;
  HU_TextLineInit(line, 0, 0, &font, 33);
  HU_TextLineAddText(line, "AB");
  HU_DrawTextLine(line, true);
  EXPECT_EQ(Drawn(0).substr(0, 31), std::string(30, '#') + ".");
}

TEST_F(GLHudText, TitleLinesSitOnCanvasRowsAboveTheStatusBar) {
  hu_font = font;
  EXPECT_EQ(HU_TitleLineY(), 320 * 158 / 200 - 7);
  EXPECT_EQ(HU_TitleLine2Y(), 320 * 158 / 200 - 14 - 3);
}

}  // namespace
