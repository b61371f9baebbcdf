/*
 * Sends events to C_HandleEvent and checks what the console makes of them: its state, the input
 * line, the history and the commands it runs. The input line always starts with the "]" prompt
 * here, and Enter() types a line and runs it. Commands also arrive through C_QueueCommand and run
 * at the next event, marked by C_CommandFromData. While output is paused, printed lines gather in
 * con.pausebuffer until a key press releases them.
 */
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "game/g_game.h"

namespace {

class ConsoleKeys : public TConsoleTest {
 protected:
  void SetUp() override {
    TConsoleTest::SetUp();
    StartConsole();
    gamerequest = ga_nothing;
  }
  void TearDown() override {
    // A screenshot request and devparm are globals that would otherwise reach later tests.
    gamerequest = ga_nothing;
    devparm = false;
    TConsoleTest::TearDown();
  }
};

// One row of the table: state, type, key and devparm are set up before the event, the other fields
// are expected after it.
struct TKeyCase {
  conslide_t state;
  int32_t type;
  int32_t key;
  bool devparm;
  bool used;
  conslide_t after;
  const char* input;
  bool screenshot;
};

TEST_F(ConsoleKeys, EachStateTakesOnlyItsKeys) {
  // The rows that stand out: PRNT, and F1 with devparm, ask for a screenshot only while closed,
  // but an open console still uses them up. An opening console already takes letters, a closing
  // one does not. ESCAPE closes only because the line is empty.
  const TKeyCase cases[] = {
      {cs_closed, ev_keydown, CK_CONSOLE, false, true, cs_opening, "]", false},
      {cs_closed, ev_keyup, CK_CONSOLE, false, false, cs_closed, "]", false},
      {cs_closed, ev_keydown, 'a', false, false, cs_closed, "]", false},
      {cs_closed, ev_keydown, CK_ENTER, false, false, cs_closed, "]", false},
      {cs_closed, ev_keydown, CK_PRNT, false, true, cs_closed, "]", true},
      {cs_closed, ev_keyup, CK_PRNT, false, false, cs_closed, "]", false},
      {cs_closed, ev_keydown, CK_F1, false, false, cs_closed, "]", false},
      {cs_closed, ev_keydown, CK_F1, true, true, cs_closed, "]", true},
      {cs_closed, ev_mouse, CK_CONSOLE, false, false, cs_closed, "]", false},
      {cs_closing, ev_keydown, CK_CONSOLE, false, true, cs_opening, "]", false},
      {cs_closing, ev_keydown, 'a', false, false, cs_closing, "]", false},
      {cs_opening, ev_keydown, 'a', false, true, cs_opening, "]a", false},
      {cs_open, ev_keydown, 'a', false, true, cs_open, "]a", false},
      {cs_open, ev_keyup, 'a', false, false, cs_open, "]", false},
      {cs_open, ev_keydown, 200, false, true, cs_open, "]", false},
      {cs_open, ev_keydown, CK_SHIFT, false, true, cs_open, "]", false},
      {cs_open, ev_keydown, CK_PRNT, false, true, cs_open, "]", false},
      {cs_open, ev_keydown, CK_F1, true, true, cs_open, "]", false},
      {cs_open, ev_keyup, CK_PRNT, false, false, cs_open, "]", false},
      {cs_open, ev_keydown, CK_CONSOLE, false, true, cs_closing, "]", false},
      {cs_open, ev_keydown, CK_ESCAPE, false, true, cs_closing, "]", false},
      {cs_open, ev_keydown, CK_BACKSPACE, false, true, cs_open, "]", false},
      {cs_open, ev_joystick, 'a', false, false, cs_open, "]", false},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " type " << c.type << " key " << c.key);
    con.state = c.state;
    // Each case expects its text after a bare prompt, so letters typed by the case before must go.
    C_ResetInputLine();
    devparm = c.devparm;
    gamerequest = ga_nothing;
    const event_t ev{c.type, c.key, 0, 0};
    EXPECT_EQ(C_HandleEvent(ev), c.used);
    EXPECT_EQ(con.state, c.after);
    EXPECT_EQ(con.input, c.input);
    EXPECT_EQ(gamerequest == ga_screenshot, c.screenshot);
  }
}

TEST_F(ConsoleKeys, ActiveUnlessClosed) {
  for (const conslide_t state : {cs_closed, cs_closing, cs_opening, cs_open}) {
    con.state = state;
    EXPECT_EQ(C_IsConsoleActive(), state != cs_closed);
    EXPECT_EQ(P_IsConsoleActive(), state != cs_closed) << "the world asks through its hook";
  }
}

TEST_F(ConsoleKeys, TypingEditsTheInputLine) {
  con.state = cs_open;
  Type("ab");
  Key(CK_BACKSPACE);
  EXPECT_EQ(con.input, "]a");
  Key(CK_BACKSPACE);
  Key(CK_BACKSPACE);
  EXPECT_EQ(con.input, "]") << "the prompt stays";
  Key(CK_SHIFT);
  Type("1a=");
  Key(CK_SHIFT, false);
  Type("1a");
  // 128 is taken as a character and 31 is not; the table above shows that 200 is refused as well.
  Key(128);
  Key(31);
  EXPECT_EQ(con.input, "]!A+1a\x80");
  Key(CK_ESCAPE);
  EXPECT_EQ(con.input, "]");
  EXPECT_EQ(con.state, cs_open) << "ESCAPE on a line only clears it";
  Key(CK_ESCAPE);
  EXPECT_EQ(con.state, cs_closing);
}

TEST_F(ConsoleKeys, EnterShowsTheLineAndRunsIt) {
  con.state = cs_open;
  Key(CK_ENTER);
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(con.history[0], "") << "an empty line is not kept";
  Enter("numlumps");
  EXPECT_EQ(Output(), FormatText("]numlumps\r\n%d total lumps\r\n", W_NumLumps()));
  EXPECT_EQ(con.input, "]");
  // The typed line is echoed before the command runs, so the reply is last and the echo second to
  // last.
  EXPECT_EQ(con.lines[con.lines.size() - 2], "]numlumps");
  Output().clear();
  Enter("nosuchthing");
  EXPECT_EQ(Output(), "]nosuchthing\r\nUnknown command\r\n");
}

TEST_F(ConsoleKeys, HistoryKeepsTheLast63Lines) {
  con.state = cs_open;
  C_AddCmd("noop", [](const std::string&, const std::string&) {});
  for (int32_t i = 0; i < 64; i++) Enter(FormatText("noop %d", i));
  EXPECT_EQ(con.history[0], "") << "the first line gave its slot to the next one";
  Key(CK_UPARROW);
  EXPECT_EQ(con.input, "]noop 63");
  for (int32_t i = 0; i < 62; i++) Key(CK_UPARROW);
  EXPECT_EQ(con.input, "]noop 1");
  Key(CK_UPARROW);
  EXPECT_EQ(con.input, "]noop 1") << "an empty slot leaves the line";
  Key(CK_DOWNARROW);
  EXPECT_EQ(con.input, "]noop 2");
}

TEST_F(ConsoleKeys, RecallWrapsBothWays) {
  con.state = cs_open;
  C_AddCmd("noop", [](const std::string&, const std::string&) {});
  // The 65th line, "noop 64", wraps into slot 0 and empties slot 1. That is why the recall goes
  // from slot 0 up to 63, and stops below slot 0.
  for (int32_t i = 0; i < 65; i++) Enter(FormatText("noop %d", i));
  Key(CK_UPARROW);
  EXPECT_EQ(con.input, "]noop 64");
  Key(CK_UPARROW);
  EXPECT_EQ(con.input, "]noop 63") << "up from slot 0 goes to slot 63";
  Key(CK_DOWNARROW);
  EXPECT_EQ(con.input, "]noop 64") << "down from slot 63 goes to slot 0";
  Key(CK_DOWNARROW);
  EXPECT_EQ(con.input, "]noop 64") << "the slot after the newest is empty";
}

TEST_F(ConsoleKeys, ALongLineIsKeptWholeRunsAndComesBack) {
  con.state = cs_open;
  // The variable is static because a lambda without captures can reach it, but not an ordinary
  // local.
  static std::string ran;
  C_AddCmd("long", [](const std::string& parm, const std::string&) { ran = parm; });
  const std::string tail(5000, 'x');
  Enter("long " + tail);
  EXPECT_EQ(ran, tail);
  Key(CK_UPARROW);
  EXPECT_EQ(con.input, "]long " + tail);
}

TEST_F(ConsoleKeys, QueuedLinesRunWithTheNextEventAsData) {
  static std::string seen;
  // A static keeps its value when the test is repeated in the same process.
  seen.clear();
  C_AddCmd("mark", [](const std::string& parm, const std::string&) {
    seen += parm + (C_CommandFromData ? "+" : "-");
    // Each run queues another line, which must not run in the same pass or at the next event.
    C_QueueCommand("mark late");
  });
  C_QueueCommand("mark 1");
  C_QueueCommand("mark 2");
  EXPECT_EQ(seen, "");
  const event_t mouse{ev_mouse, 0, 0, 0};
  // The console does not use the mouse event, but the event still makes it run the queue.
  EXPECT_FALSE(C_HandleEvent(mouse));
  EXPECT_EQ(seen, "1+2+") << "in order, as data";
  EXPECT_FALSE(C_CommandFromData);
  C_HandleEvent(mouse);
  EXPECT_EQ(seen, "1+2+") << "lines queued while the queue ran are dropped";
  con.state = cs_open;
  Enter("mark typed");
  EXPECT_EQ(seen, "1+2+typed-") << "a typed line is the user's";
}

TEST_F(ConsoleKeys, PausedOutputWaitsForTheNextKey) {
  con.state = cs_open;
  Enter("pause_console");
  const size_t before = con.lines.size();
  ConsolePrint("held\r\n");
  EXPECT_EQ(con.lines.size(), before);
  // Letting a key go does not end the pause. Had it done so, the press that follows would have
  // typed an 'a' into the input line.
  EXPECT_TRUE(Key('a', false) == false);
  EXPECT_TRUE(Key('a'));
  EXPECT_EQ(con.input, "]") << "the releasing key does nothing else";
  ASSERT_EQ(con.lines.size(), before + 1);
  EXPECT_EQ(con.lines.back(), "held");
  EXPECT_EQ(Ring()[0], "held");
}

TEST_F(ConsoleKeys, ThePauseBufferDropsItsOldestLikeTheList) {
  C_ExecuteCmd("pauseconsole");
  PrintLines(CON_MAXLINES + 1);
  EXPECT_EQ(con.pausebuffer.size(), static_cast<size_t>(CON_MAXLINES + 1 - CON_TRIMLINES));
  EXPECT_EQ(con.pausebuffer.front(), "line 164");
}

}  // namespace
