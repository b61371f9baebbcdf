// The text widgets: lines, the message ring, the input line, their drawing
// on the frame and their erasing from the border background.
#include <gtest/gtest.h>

#include <string>

#include "game/am_map.h"
#include "game/hu_lib.h"
#include "hud_fixture.h"
#include "render_soft/r_frame.h"
#include "support/test_support.h"

namespace {

using HudWidgets = THudTest;

std::string Text(const hutextline_t& line) { return std::string(line.l, static_cast<size_t>(line.len)); }

TEST_F(HudWidgets, LinesHoldAtMost320CharactersAndCountTheirUpdates) {
  hutextline_t line;
  HU_TextLineInit(line, 0, 0, nullptr, 33);
  EXPECT_EQ(line.needsupdate, 1);
  EXPECT_FALSE(HU_TextLineDelChar(line));
  for (int32_t i = 0; i < 321; i++) HU_TextLineAddChar(line, 'A');
  EXPECT_EQ(line.len, 320);
  EXPECT_FALSE(HU_TextLineAddChar(line, 'B'));
  EXPECT_EQ(line.l[320], 0);
  EXPECT_EQ(line.needsupdate, HU_UPDATES);
  EXPECT_TRUE(HU_TextLineDelChar(line));
  EXPECT_EQ(line.len, 319);
}

TEST_F(HudWidgets, InputLineKeysAppendDeleteToTheMarginOrDecline) {
  hutextinput_t input;
  const bool on = true;
  HU_InputLineInit(input, 0, 0, &on, nullptr, 33);
  const struct {
    int32_t code;
    bool taken;
    std::string after;
  } cases[] = {{'A', true, "A"}, {' ', true, "A "}, {'_', true, "A _"}, {31, false, "A _"}, {96, false, "A _"},
               {'a', false, "A _"}, {200, false, "A _"}, {13, true, "A _"}, {127, true, "A "}};
  for (const auto& c : cases) {
    EXPECT_EQ(HU_InputLineKey(input, static_cast<char>(c.code)), c.taken) << c.code;
    EXPECT_EQ(Text(input.l), c.after) << c.code;
  }
  input.lm = 1;
  HU_InputLineKey(input, 127);
  HU_InputLineKey(input, 127);
  EXPECT_EQ(Text(input.l), "A");
  HU_InputLineReset(input);
  EXPECT_EQ(input.lm, 0);
  EXPECT_EQ(input.l.len, 0);
}

TEST_F(HudWidgets, AFifthMessageDropsTheOldestTextLine) {
  hutextring_t ring;
  bool on = true;
  HU_TextRingInit(ring, 0, 0, &on, nullptr, 33, 1);
  TCapturePrint print;
  for (const char* text : {"one", "two", "three", "four"}) HU_TextRingAppendMessage(ring, "", text);
  EXPECT_EQ(Text(ring.l[0]), "one\r\ntwo\r\nthree\r\nfour");
  HU_TextRingAppendMessage(ring, "", "five");
  EXPECT_EQ(Text(ring.l[0]), "two\r\nthree\r\nfour\r\nfive");
  EXPECT_EQ(print.Text(), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
  HU_TextLineDropFirstLine(ring);
  EXPECT_EQ(Text(ring.l[0]), "three\r\nfour\r\nfive");
  print.Clear();
  HU_TextRingAddMessage(ring, "Indigo:", "hi");
  EXPECT_EQ(Text(ring.l[0]), "Indigo:hi");
  EXPECT_EQ(print.Text(), "Indigo:hi\r\n");
}

TEST_F(HudWidgets, ALineIsUpperCasedSpacedAndCutAtTheRightEdge) {
  AddFonts();
  Start();
  hutextline_t line;
  HU_TextLineInit(line, 0, 0, &hu_font, 33);
  HU_TextLineAddText(line, "ab 1{~");
  HU_DrawTextLine(line, true);
  // A, B 5 wide, a blank 4, '1' 3; '{' and '~' are past '_', the cursor
  // follows at 17.
  EXPECT_EQ(Row(0, 0, 0, 24), "AAAAABBBBB....111__.....");
  EXPECT_EQ(Row(0, 6, 0, 24), std::string(24, '.'));

  // CR moves down 8 and LF returns to the line's x.
  HU_TextLineInit(line, 2, 20, &hu_font, 33);
  HU_TextLineAddText(line, "A\r\nB");
  HU_DrawTextLine(line, false);
  EXPECT_EQ(Row(0, 20, 0, 10), "..AAAAA...");
  EXPECT_EQ(Row(0, 28, 0, 10), "..BBBBB...");

  // The glyph that would pass 320 ends the line; the cursor comes where it
  // fits and is left out where it does not.
  HU_TextLineInit(line, 312, 40, &hu_font, 33);
  HU_TextLineAddText(line, "AB");
  HU_DrawTextLine(line, true);
  EXPECT_EQ(Row(0, 40, 310, 320), "..AAAAA__.");
  HU_TextLineInit(line, 314, 50, &hu_font, 33);
  HU_TextLineAddText(line, "A");
  HU_DrawTextLine(line, true);
  EXPECT_EQ(Row(0, 50, 312, 320), "..AAAAA.");
  // A blank reaching 320 ends the line.
  HU_TextLineInit(line, 316, 60, &hu_font, 33);
  HU_TextLineAddText(line, " !");
  HU_DrawTextLine(line, false);
  EXPECT_EQ(Row(0, 60, 312, 320), "........");
}

TEST_F(HudWidgets, ErasingRestoresBesideTheViewAndOutsideIt) {
  AddFonts();
  Start();
  std::fill_n(ScreenBuffers[0], 320 * 200, 7);
  std::fill_n(ScreenBuffers[1], 320 * 200, 9);
  viewwindowx = 10;
  viewwindowy = 10;
  viewwidth = 300;
  viewheight = 100;
  automapmode = 0;
  hutextline_t line;
  HU_TextLineInit(line, 0, 0, &hu_font, 33);
  HU_TextLineAddChar(line, 'A');
  HU_EraseTextLine(line);
  EXPECT_EQ(line.needsupdate, HU_UPDATES - 1);
  // Rows 0 .. (6 + 1) x 4 = 28: whole above the view, beside it within.
  EXPECT_EQ(ScreenBuffers[0][5 * 320 + 100], 9);
  EXPECT_EQ(ScreenBuffers[0][20 * 320 + 5], 9);
  EXPECT_EQ(ScreenBuffers[0][20 * 320 + 315], 9);
  EXPECT_EQ(ScreenBuffers[0][20 * 320 + 100], 7);
  EXPECT_EQ(ScreenBuffers[0][28 * 320 + 5], 9);
  EXPECT_EQ(ScreenBuffers[0][29 * 320 + 5], 7);

  // A full-width view or the automap: nothing restored, the count still drops.
  std::fill_n(ScreenBuffers[0], 320 * 200, 7);
  automapmode = 1;
  HU_EraseTextLine(line);
  EXPECT_EQ(ScreenBuffers[0][5 * 320 + 100], 7);
  EXPECT_EQ(line.needsupdate, HU_UPDATES - 2);
  automapmode = 0;
  viewwidth = 320;
  HU_EraseTextLine(line);
  EXPECT_EQ(ScreenBuffers[0][5 * 320 + 100], 7);
  viewwindowx = viewwindowy = viewwidth = viewheight = 0;
}

}  // namespace
