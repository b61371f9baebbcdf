/*
 * Checks the pixels that C_DrawConsole leaves behind. A typical test starts and opens a console,
 * prints text, draws, and reads screen 2, where the image is composed with the input row at the
 * bottom. Glyphs of the fixture are filled with their own character code, so a pixel tells which
 * letter covers it. From screen 2 the image goes to screen 0 or the 32-bit frame, as far down as
 * the console has slid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/m_sha1.h"
#include "Base/v_palettes.h"
#include "console_fixture.h"
#include "golden_fixture.h"

namespace {

class ConsoleDrawing : public TConsoleTest {
 protected:
  void TearDown() override {
    VideoMode = 0;
    TConsoleTest::TearDown();
  }
  static uint8_t Pixel(int32_t screen, int32_t x, int32_t y) {
    return ScreenBuffers[screen][y * V_GetScreenWidth(screen) + x];
  }
  // The fixture background under colormap row 16 near the left edge:
  // TITLEPIC's first stripes plus 16.
  static uint8_t Background(int32_t x) { return static_cast<uint8_t>(150 + x / 20 + 16); }
};

TEST_F(ConsoleDrawing, TheOpenConsoleAt320x200) {
  StartConsole();
  OpenFully();
  ConsolePrint("Tarno 1.5\r\n");
  ConsolePrint("-=-=-=\r\n");
  ConsolePrint("x = 42, y = -7\r\n");
  ConsolePrint("MOX!\r\n");
  Type("numlumps");
  // C_Ticker blinks the cursor, so it is switched on by hand to be in the compared image.
  con.cursorvisible = true;
  C_DrawConsole();
  ExpectGolden("console_open", ScreenBuffers[0], 320, 200);
}

TEST_F(ConsoleDrawing, GlyphsAdvanceByWidthOrByCell) {
  StartConsole();
  OpenFully();
  ConsolePrint("A1b c\r\n");
  C_DrawConsole();
  // Rows are 9 high and the lowest is the input line, so the printed one starts at 182. 'A' covers
  // x 8 to 12 and a gap follows; the cell of '1' is 14 to 21, its digit 19 to 21.
  const int32_t y = 200 - 2 * 9;
  std::string row;
  for (int32_t x = 8; x < 40; x++) {
    const uint8_t p = Pixel(2, x, y);
    row.push_back(p == Background(x) ? '.' : static_cast<char>(p));
  }
  // 'A' 5 wide and a gap; '1' right-aligned in its cell; 'b' 2 wide, the blank a cell.
  EXPECT_EQ(row, "AAAAA......111bb.........cc.....");
}

TEST_F(ConsoleDrawing, AtTheEndLongLinesWrapAndScrolledBackTheyAreCut) {
  StartConsole(640, 400);
  OpenFully();
  ConsolePrint(std::string(200, '1') + "\r\n");
  C_DrawConsole();
  // Three rows of 78, 78 and 44 digits above the input row; each digit's
  // glyph is the last 3 pixels of its 8-pixel cell. Glyphs are 12 high, so a
  // row is looked at below the reach of the one above.
  const int32_t top = 400 - (22 - 19 + 1) * 9 + 5;
  // The first of the three rows is number 19 of 22, so top is 400 - 36 + 5 = 369, and the others
  // follow at 378 and 387.
  for (const int32_t y : {top, top + 9, top + 18}) EXPECT_EQ(Pixel(2, 13, y), '1') << y;
  EXPECT_EQ(Pixel(2, 8 + 77 * 8 + 5, top), '1');
  EXPECT_EQ(Pixel(2, 8 + 43 * 8 + 5, top + 18), '1');
  EXPECT_NE(Pixel(2, 8 + 44 * 8 + 5, top + 18), '1');

  PrintLines(21, "x\r\n");
  Key(CK_PAGEUP);
  ASSERT_EQ(con.firstshown, 0);
  C_DrawConsole();
  const int32_t first = 400 - (22 + 1) * 9 + 5;
  EXPECT_EQ(Pixel(2, 8 + 77 * 8 + 5, first), '1');
  EXPECT_EQ(Pixel(2, 8, first + 9), 'x') << "the next row holds the next line";
  EXPECT_NE(Pixel(2, 8 + 5, first + 9), '1') << "the rest of the digits are cut";
}

TEST_F(ConsoleDrawing, SeparatorsAreRowsOfTheBorderPicture) {
  StartConsole();
  OpenFully();
  ConsolePrint(std::string(50, '=') + "\r\n");
  ConsolePrint("---\r\n");
  C_DrawConsole();
  // Following the end, its 50 signs count as two rows.
  const int32_t y = 200 - 4 * 9;
  // The signs fill 38 cells, x 8 to 311, and are not wrapped as digits are.
  for (const int32_t row : {y - 2, y}) {
    EXPECT_EQ(Pixel(2, 8, row), 20) << row;
    EXPECT_EQ(Pixel(2, 8 + 37 * 8 + 7, row), 20) << "as many as fit a row";
    EXPECT_NE(Pixel(2, 8 + 38 * 8, row), 20) << "not one more";
  }
  EXPECT_EQ(Pixel(2, 8 + 7, y + 18 + 5), '-') << "three signs are text, right-aligned";
  EXPECT_NE(Pixel(2, 8, y + 18 + 5), '-');
}

TEST_F(ConsoleDrawing, OnlyChangesRecomposeTheImage) {
  StartConsole();
  OpenFully();
  C_DrawConsole();
  const int32_t y = 200 - 9 + 5;
  uint8_t& probe = ScreenBuffers[2][100];
  // The background never has the value 1 here, so the mark survives only while the image is not
  // composed again.
  probe = 1;
  C_DrawConsole();
  EXPECT_EQ(probe, 1) << "nothing changed";
  con.cursorvisible = true;
  con.cursorredraw = true;
  C_DrawConsole();
  EXPECT_EQ(probe, 1) << "a cursor shown draws the cursor alone";
  EXPECT_EQ(Pixel(2, 8, y), ']') << "the prompt";
  EXPECT_EQ(con.cursorx, 8 + 2 + 1) << "after the prompt's glyph and its gap";
  EXPECT_EQ(Pixel(2, con.cursorx, y), '_');
  // The unary plus makes each lambda a plain function pointer, which gives the list one element
  // type. Order matters: 'q' provides the letter that the backspace removes.
  for (const auto change : {+[] { ConsolePrint("new\r\n"); }, +[] { Key('q'); }, +[] { Key(CK_BACKSPACE); }}) {
    probe = 1;
    change();
    C_DrawConsole();
    EXPECT_NE(probe, 1);
  }
}

TEST_F(ConsoleDrawing, ClosedOrHiddenNothingIsDrawn) {
  StartConsole();
  std::fill_n(ScreenBuffers[0], 320 * 200, 7);
  C_DrawConsole();
  EXPECT_EQ(std::count(ScreenBuffers[0], ScreenBuffers[0] + 320 * 200, 7), 320 * 200);
}

TEST_F(ConsoleDrawing, WithoutColormapsTheBackgroundIsPlain) {
  StartConsole();
  OpenFully();
  C_DrawConsole();
  const uint8_t mapped = Pixel(2, 300, 10);
  R_FreeColormapData();
  // Printing forces a new image; without a change the old, mapped one would stay.
  ConsolePrint("again\r\n");
  C_DrawConsole();
  EXPECT_EQ(Pixel(2, 300, 10), mapped - 16);
}

TEST_F(ConsoleDrawing, HalfDownItCopiesPlainlyIn8BitAndBlendsIn32Bit) {
  StartConsole();
  Key(CK_CONSOLE);
  for (int32_t tic = 0; tic < 5; tic++) C_Ticker();
  ASSERT_EQ(con.height, 50);
  ConsolePrint("half\r\n");
  std::fill_n(ScreenBuffers[0], 320 * 200, 3);
  C_DrawConsole();
  // At height 50 the lowest rows of the image, 150 to 199, are copied to the top of the screen.
  EXPECT_TRUE(std::equal(ScreenBuffers[0], ScreenBuffers[0] + 320 * 50, ScreenBuffers[2] + 320 * 150));
  EXPECT_EQ(ScreenBuffers[0][320 * 50], 3);

  std::vector<uint32_t> frame32(320 * 200, 0x204060);
  // The frame is a local vector, so the global pointer is put back before the vector is freed.
  uint32_t* const kept32 = ScreenBuffer32;
  ScreenBuffer32 = frame32.data();
  VideoMode = 1;
  C_DrawConsole();
  VideoMode = 0;
  ScreenBuffer32 = kept32;
  EXPECT_EQ(frame32[320 * 50], 0x204060u) << "below the console the frame stays";
  EXPECT_NE(frame32[0], Palette32[ScreenBuffers[2][320 * 150]]) << "blended, not copied";
  EXPECT_EQ(SHA1HexText(SHA1BufferText(frame32.data(), static_cast<int64_t>(frame32.size() * 4))),
            "93be622c3b37cf7a18221c8f90102bb08fb14bf1");
}

}  // namespace
