// The HUD text of the OpenGL build: in virtual coordinates as in the software
// build, ending at the virtual screen's right edge.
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
    Window(640, 400);  // canvas 640 x 400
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

TEST_F(GLHudText, ALineStopsAtTheFirstGlyphCrossingTheVirtualEdgeAndBlanksAreFourUnits) {
  hutextline_t line;
  HU_TextLineInit(line, 296, 20, &font, 33);
  HU_TextLineAddText(line, "a aaa");
  HU_DrawTextLine(line, false);
  // Twice the virtual size on the 640 x 400 canvas, as the software build's
  // 640 x 400 screen shows it.
  const std::string row = Drawn(40);
  EXPECT_EQ(row.substr(592, 20), std::string(20, '#')) << "upper-cased";
  EXPECT_EQ(row.substr(612, 8), "........");
  EXPECT_EQ(row.substr(620), std::string(20, '#')) << "ends on the edge; the third would cross it";
  EXPECT_NE(Pixel(592, 53), UNTOUCHED);
  EXPECT_EQ(Pixel(592, 54), UNTOUCHED) << "7 virtual rows high";
}

TEST_F(GLHudText, TheCursorFollowsTheTextWhenItFits) {
  hutextline_t line;
  HU_TextLineInit(line, 0, 0, &font, 33);
  HU_TextLineAddText(line, "AB");
  HU_DrawTextLine(line, true);
  EXPECT_EQ(Drawn(0).substr(0, 61), std::string(60, '#') + ".");
}

}  // namespace
