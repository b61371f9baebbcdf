// The menu text routines on the 320 x 200 work screen 4: measures, pens,
// line steps, the menu translation, the big font, centred lines and the cut
// at the right edge.
#include <gtest/gtest.h>

#include <string>

#include "game/mn_text.h"
#include "golden_fixture.h"
#include "hud_fixture.h"
#include "resources/v_palette.h"

namespace {

constexpr int32_t SCREEN = 4;

// The test glyphs are filled with their own letter, so a screen row reads back as text, with a dot
// for an empty pixel.
class MenuText : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    AddFonts();
    Start();
  }
  // The range is half open: the pixel at "to" is not included.
  static std::string Row4(int32_t y, int32_t from, int32_t to) { return Row(SCREEN, y, from, to); }
};

TEST_F(MenuText, MeasuresCountGlyphsAndGaps) {
  // Three letters of 5 and a gap of 4 make 19. Lower case measures as upper case, and a character
  // without a glyph, such as "{" here, takes the gap width.
  EXPECT_EQ(MN_TextWidth("AB C"), 19);
  EXPECT_EQ(MN_TextWidth("ab c"), 19);
  EXPECT_EQ(MN_TextWidth("{"), 4);
  EXPECT_EQ(MN_TextWidthNarrow("{"), 3);
  EXPECT_EQ(MN_TextWidthNarrow("A1!"), 10);
  // The height counts 6 per line, so two lines give 12, although the plain writer's pen moves down
  // 12 for one line.
  EXPECT_EQ(MN_TextHeight("A\r\nB"), 12);
  EXPECT_EQ(MN_TextHeight("AB"), 6);
  // The big font has glyphs up to 128.
  EXPECT_EQ(MN_BigTextWidth("{a", MN_BIGSET_B), 7);
  EXPECT_EQ(MN_BigTextWidth("\xc8", MN_BIGSET_A), 4);
}

TEST_F(MenuText, WritersStepLinesAndReturnTheirPens) {
  const struct {
    const char* name;
    mnpoint_t (*write)(int32_t, int32_t, std::string_view, int32_t);
    // The line step, the width of the gap left for a missing glyph, and what the menu translation
    // adds to a pixel's value.
    int32_t step, gap, added;
  } writers[] = {{"plain", MN_DrawText, 12, 4, 0},
                 {"narrow", MN_DrawTextNarrow, 10, 3, 0},
                 {"menu", MN_DrawMenuText, 12, 4, 100},
                 {"menu narrow", MN_DrawMenuTextNarrow, 12, 3, 100}};
  for (const auto& w : writers) {
    std::fill_n(ScreenBuffers[SCREEN], 320 * 200, 0);
    // The menu writers draw through another translation; they must put this pointer back, or later
    // drawing would take on the menu colours.
    const uint8_t* before = DrawTranslation8;
    const mnpoint_t end = w.write(10, 20, "a{b\r\nC", SCREEN);
    EXPECT_EQ(DrawTranslation8, before) << w.name;
    const std::string A(5, static_cast<char>('A' + w.added)), B(5, static_cast<char>('B' + w.added));
    const std::string C(5, static_cast<char>('C' + w.added));
    EXPECT_EQ(Row4(20, 10, 25 + w.gap), A + std::string(static_cast<size_t>(w.gap), '.') + B + ".....")
        << w.name;
    EXPECT_EQ(Row4(20 + w.step, 10, 15), C) << w.name;
    // The pen ends behind the last glyph: the line end takes x back to 10 and the C adds 5, giving
    // 15.
    EXPECT_EQ(end, (mnpoint_t{15, 20 + w.step})) << w.name;
  }
}

TEST_F(MenuText, TheBigFontStepsFourteenAndAZeroByteEndsText) {
  // The literal is split because the A would otherwise be read as part of the hex escape. The
  // explicit length of 8 carries the text past its zero byte, so it is the writer that stops there
  // and leaves out the C.
  const mnpoint_t end = MN_DrawBigText(0, 0, MN_BIGSET_C, std::string_view("{\xc8" "A\r\nB\0C", 8), SCREEN);
  EXPECT_EQ(Row4(0, 0, 12), "{{....AAAAA.");
  EXPECT_EQ(Row4(11, 0, 1), "{");
  EXPECT_EQ(Row4(14, 0, 6), "BBBBB.");
  EXPECT_EQ(end, (mnpoint_t{5, 14}));
  EXPECT_EQ(MN_DrawText(3, 4, "", SCREEN), (mnpoint_t{3, 4}));
}

TEST_F(MenuText, CentredLinesSplitAtEveryLineEnd) {
  // Here a zero byte ends a line and not the text. The length of 12 takes in the literal's own
  // closing zero, which must draw nothing further. "AB" is 10 wide and starts at (320 - 10) / 2 =
  // 155; a single letter starts at 157, rounded down.
  MN_DrawCenteredText(50, std::string_view("AB\nC\r\nD\0E\rF", 12), SCREEN);
  const struct {
    int32_t y, x;
    std::string pixels;
  } lines[] = {{50, 154, ".AAAAABBBBB."}, {64, 156, ".CCCCC."}, {78, 156, ".DDDDD."},
               {92, 156, ".EEEEE."},      {106, 156, ".FFFFF."}};
  for (const auto& l : lines) EXPECT_EQ(Row4(l.y, l.x, l.x + static_cast<int32_t>(l.pixels.size())), l.pixels) << l.y;
  EXPECT_EQ(Row4(120, 0, 320), std::string(320, '.'));
}

TEST_F(MenuText, AGlyphCrossingTheRightEdgeEndsTheWholeText) {
  // 70 letters: 350 wide from x = -15; the glyph at 320 ends it, the
  // second line included.
  MN_DrawCenteredMenuText(0, std::string(70, 'A') + "\r\nB", SCREEN);
  // Three glyphs fall left of the screen and are not seen, but they still move the pen, so the
  // fourth starts exactly at 0.
  EXPECT_EQ(Row4(0, 0, 5), std::string(5, static_cast<char>('A' + 100)));
  EXPECT_EQ(Row4(0, 315, 320), std::string(5, static_cast<char>('A' + 100)));
  EXPECT_EQ(Row4(14, 0, 320), std::string(320, '.'));
  // A fills 314 to 318. B would run from 319 past the edge, so it is not drawn, the second line is
  // dropped and the pen stays at 319, 30.
  const mnpoint_t end = MN_DrawText(314, 30, "AB\r\nA", SCREEN);
  EXPECT_EQ(Row4(30, 312, 320), "..AAAAA.");
  EXPECT_EQ(Row4(42, 312, 320), "........");
  EXPECT_EQ(end, (mnpoint_t{319, 30}));
}

TEST_F(MenuText, ThePauseTextIsCentredInTheFiveWideFont) {
  MN_DrawCenteredText(80, "GAME PAUSED", SCREEN);
  MN_DrawCenteredText(88, "PRESS PAUSE AGAIN TO CONTINUE", SCREEN);
  // Ten letters and one gap are 54 wide, so the text starts at 133. The second line is 141 wide
  // and fills 89 to 229.
  EXPECT_EQ(Row4(80, 132, 134), ".G");
  EXPECT_EQ(Row4(88, 88, 90), ".P");
  EXPECT_EQ(Row4(88, 229, 231), "E.");
  ExpectGolden("pause_text", ScreenBuffers[SCREEN], 320, 200);
}

// Every writer on one page, with one line cut at 320.
TEST_F(MenuText, APageOfEveryWriterMatchesItsGoldenImage) {
  MN_DrawText(4, 4, "Plain text {1}\r\nsecond line", SCREEN);
  MN_DrawTextNarrow(4, 40, "Narrow {text}\r\nstep ten", SCREEN);
  MN_DrawMenuText(4, 70, "Menu text\r\ntranslated", SCREEN);
  MN_DrawMenuTextNarrow(160, 70, "Narrow menu\r\nline two", SCREEN);
  MN_DrawSubtitleBigText(4, 100, "Big B {~}", SCREEN);
  MN_DrawTitleBigText(120, "TITLE A", SCREEN);
  MN_DrawSelectedItemBigText(140, "Selected C\nsecond", SCREEN);
  MN_DrawCenteredMenuTextNarrow(172, "Centred narrow", SCREEN);
  // Drawn last from x = 250, which leaves 70 pixels, too few for the whole sentence.
  MN_DrawText(250, 186, "This line is cut at the edge", SCREEN);
  ExpectGolden("menu_text", ScreenBuffers[SCREEN], 320, 200);
}

}  // namespace
