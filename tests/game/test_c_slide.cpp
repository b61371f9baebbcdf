/*
 * Steps C_Ticker and checks how the console slides, settles and closes, and when delayed commands
 * and the cursor blink act. The screen size gives the slide speed and the full height; each tic
 * then moves con.height by that speed and derives the visible rows from it. C_BlendAlpha turns the
 * height into the weight of the frame beneath.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console_fixture.h"

namespace {

class ConsoleSlide : public TConsoleTest {};

TEST_F(ConsoleSlide, MetricsFollowTheScreenSize) {
  struct TCase {
    int32_t width, height, speed, full, chars, edge;
  };
  // At 640x400 the speed is 400 / 20 = 20, the full height 11 * 20 = 220, a line holds 640 / 8 - 2
  // = 78 cells and the right edge is 640 - 8 = 632.
  const TCase cases[] = {
      {320, 200, 10, 110, 38, 312}, {640, 400, 20, 220, 78, 632}, {1920, 1080, 54, 594, 238, 1912}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ScreenWidth = c.width;
    ScreenHeight = c.height;
    C_AdjustToScreen();
    EXPECT_EQ(con.slidespeed, c.speed);
    EXPECT_EQ(con.fullheight, c.full);
    EXPECT_EQ(con.charsperline, c.chars);
    EXPECT_EQ(con.rightedge, c.edge);
    EXPECT_EQ(con.height, 0);
  }
}

TEST_F(ConsoleSlide, OpeningSettlesOnWholeRows) {
  StartConsole(640, 400);
  Key(CK_CONSOLE);
  for (int32_t tic = 1; tic <= 10; tic++) {
    C_Ticker();
    EXPECT_EQ(con.state, cs_opening);
    EXPECT_EQ(con.height, 20 * tic);
    EXPECT_EQ(con.visiblelines, 20 * tic / 9);
  }
  // This tic reaches 220, so the console is open. The height settles on the 22 rows of the tic
  // before plus the input row: 23 * 9 = 207.
  C_Ticker();
  EXPECT_EQ(con.state, cs_open);
  EXPECT_EQ(con.height, 207);
  EXPECT_EQ(con.fullheight, 207);
  EXPECT_EQ(con.visiblelines, 22);
}

TEST_F(ConsoleSlide, OpenHeightAt320x200) {
  StartConsole();
  OpenFully();
  EXPECT_EQ(con.height, (11 + 1) * 9);
}

TEST_F(ConsoleSlide, ClosingSpeedsUpInItsLastFifth) {
  StartConsole(640, 400);
  OpenFully();
  Key(CK_CONSOLE);
  const std::vector<int32_t> heights = {187, 167, 147, 127, 107, 87, 67, 47, 27};
  for (const int32_t height : heights) {
    C_Ticker();
    EXPECT_EQ(con.state, cs_closing);
    EXPECT_EQ(con.height, height);
  }
  // At 27 the console is below a fifth of 207, about 41. A plain step of 20 would leave 7, but it
  // closes at once.
  C_Ticker();
  EXPECT_EQ(con.state, cs_closed);
  EXPECT_EQ(con.height, 0);
  EXPECT_EQ(con.visiblelines, 0);
}

TEST_F(ConsoleSlide, TheConsoleKeyWhileClosingOpensAgain) {
  StartConsole(640, 400);
  OpenFully();
  Key(CK_CONSOLE);
  C_Ticker();
  EXPECT_TRUE(Key(CK_CONSOLE));
  EXPECT_EQ(con.state, cs_opening);
  // One tic from 187 reaches 207, but 187 / 9 gives 20 rows, so it settles on 21 * 9 = 189.
  C_Ticker();
  EXPECT_EQ(con.state, cs_open);
  EXPECT_EQ(con.height, (187 / 9 + 1) * 9) << "settles on the rows of the tic before";
}

TEST_F(ConsoleSlide, TheFrameBeneathWeighsWhatIsNotYetDown) {
  StartConsole(640, 400);
  struct TCase {
    int32_t full, height, alpha;
  };
  // The weight is 65536 times the part still missing: 200 of 220 gives 59578, rounded down.
  for (const TCase c : {TCase{220, 110, 32768}, TCase{207, 207, 0}, TCase{220, 20, 59578}}) {
    con.fullheight = c.full;
    con.height = c.height;
    EXPECT_EQ(C_BlendAlpha(), c.alpha) << c.height << " of " << c.full;
  }
}

TEST_F(ConsoleSlide, DelayedCommandsActOnTheirTic) {
  StartConsole();
  OpenFully();
  C_ExecuteCmd("closeconsole 35");
  // After 34 tics nothing may have happened; the 35th acts.
  for (int32_t tic = 1; tic < 35; tic++) C_Ticker();
  EXPECT_EQ(con.state, cs_open);
  C_Ticker();
  EXPECT_EQ(con.state, cs_closing);
  for (const char* now : {"closeconsole", "closeconsole 0"}) {
    con.state = cs_open;
    C_ExecuteCmd(now);
    EXPECT_EQ(con.state, cs_closing) << now;
  }
  con.state = cs_closed;
  con.height = 0;
  C_ExecuteCmd("openconsole 2");
  C_Ticker();
  EXPECT_EQ(con.state, cs_closed);
  C_Ticker();
  EXPECT_EQ(con.state, cs_opening);
  con.state = cs_closed;
  C_ExecuteCmd("openconsole");
  EXPECT_EQ(con.state, cs_opening);
  con.state = cs_closed;
  C_ExecuteCmd("closeconsole");
  EXPECT_EQ(con.state, cs_closed) << "a closed console stays closed";
}

TEST_F(ConsoleSlide, TheCursorBlinksEvery26Tics) {
  StartConsole();
  con.redraw = con.cursorredraw = false;
  for (int32_t tic = 1; tic < 26; tic++) C_Ticker();
  EXPECT_FALSE(con.cursorvisible);
  C_Ticker();
  EXPECT_TRUE(con.cursorvisible);
  EXPECT_TRUE(con.cursorredraw);
  EXPECT_FALSE(con.redraw) << "showing the cursor draws only the cursor";
  for (int32_t tic = 0; tic < 26; tic++) C_Ticker();
  EXPECT_FALSE(con.cursorvisible);
  EXPECT_TRUE(con.redraw) << "hiding it recomposes the image";
}

}  // namespace
