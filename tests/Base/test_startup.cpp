/*
 * Takes the startup console through output, progress, the network wait panel, an abort and
 * closing, then tests the data file dialog. Printed text goes two ways, to standard output and
 * into the memo lines, and several tests check both; the rest of the console's state is read
 * through I_StartUpConsoleView. Console and cache belong to the whole process, so the fixture
 * resets them before and after each test. The dialog's loop gets a scripted chooser that plays
 * back a list of answers, so nobody has to be there.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/platform/i_startupwindow.h"
#include "Base/platform/i_window.h"
#include "support/test_support.h"

namespace {

// What the terminal gets while it lives.
class TCaptureStdout {
 public:
  TCaptureStdout() { ::testing::internal::CaptureStdout(); }
  // Ends the capture even if the test never asked for the text or left early; otherwise standard
  // output would stay redirected for later tests.
  ~TCaptureStdout() { Text(); }
  std::string Text() {
    // Fetching the captured text also ends the capture and can be done only once, so the first
    // call stores it and later ones, the destructor's included, return the copy.
    if (done_) return text_;
    done_ = true;
    return text_ = ::testing::internal::GetCapturedStdout();
  }

 private:
  bool done_ = false;
  std::string text_;
};

// A fresh cache and a closed console that picks its body as usual.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    I_ResetIO();
    I_ResetStartUpConsole();
  }
  void TearDown() override {
    I_ResetStartUpConsole();
    I_ForceStartUpBackend(nullptr);
    I_ResetIO();
  }
  const std::vector<std::string>& Memo() { return I_StartUpConsoleView().memo; }
};

TEST_F(StartUpTest, HeadlessOpensTheTerminalWithoutAWindow) {
  ASSERT_TRUE(I_IsHeadless());
  I_OpenStartUpConsole("MOX version 2.05 -  built 2.05");
  EXPECT_TRUE(I_IsStartUpConsoleOpen());
  EXPECT_EQ(I_StartUpConsoleView().caption, "MOX version 2.05 -  built 2.05");
  EXPECT_EQ(I_GetStartUpConsoleWindow(), nullptr);
  I_CloseStartUpConsole();
  EXPECT_FALSE(I_IsStartUpConsoleOpen());
}

TEST_F(StartUpTest, ALinePrintedInTwoPiecesGrowsInTheMemo) {
  I_OpenStartUpConsole();
  TCaptureStdout out;
  I_StartUpConsoleOutput("W_Init: ");
  // A line shows before its end has arrived. The next piece is added to the same memo entry, and
  // only the CR LF makes the following text start a new one.
  EXPECT_EQ(Memo(), std::vector<std::string>{"W_Init: "});
  I_StartUpConsoleOutput("Init WADfiles.\r\n");
  EXPECT_EQ(Memo(), std::vector<std::string>{"W_Init: Init WADfiles."});
  I_StartUpConsoleOutput("Z_Init: zone\r\n");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"W_Init: Init WADfiles.", "Z_Init: zone"}));
  EXPECT_EQ(out.Text(), "W_Init: Init WADfiles.\r\nZ_Init: zone\r\n");
}

TEST_F(StartUpTest, TextCachedBeforeTheWindowOpensShowsWithTheFirstText) {
  I_StartUpConsoleOutput("early\r\n");
  I_OpenStartUpConsole();
  // Opening alone does not move the cached text into the memo; the next output brings both, oldest
  // first.
  EXPECT_TRUE(Memo().empty());
  I_StartUpConsoleOutput("later\r\n");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"early", "later"}));
}

TEST_F(StartUpTest, DisabledUpdatesHoldTheMemoUntilTheNextTextAfterEnabling) {
  I_OpenStartUpConsole();
  I_StartUpConsoleOutput("before\r\n");
  TCaptureStdout held;
  I_DisableStartUpConsoleUpdates();
  for (int i = 1; i <= 5; i++) I_StartUpConsoleOutput("script " + std::to_string(i) + "\r\n");
  EXPECT_EQ(Memo(), std::vector<std::string>{"before"});
  // Nothing reached the terminal either while updates were off. Reading the text here also ends
  // this capture, which must happen before caughtup starts, as the test library allows one capture
  // of standard output at a time.
  EXPECT_EQ(held.Text(), "");
  I_EnableStartUpConsoleUpdates();
  EXPECT_EQ(Memo(), std::vector<std::string>{"before"});
  TCaptureStdout caughtup;
  // Enabling by itself shows nothing. This output carries the five held lines along with it, in
  // order and ahead of its own.
  I_StartUpConsoleOutput("after\r\n");
  EXPECT_EQ(Memo(), (std::vector<std::string>{"before", "script 1", "script 2", "script 3", "script 4",
                                                "script 5", "after"}));
  EXPECT_EQ(caughtup.Text(), "script 1\r\nscript 2\r\nscript 3\r\nscript 4\r\nscript 5\r\nafter\r\n");
}

TEST_F(StartUpTest, SubProgressRoundsCapsAndRepaintsOnlyOnChange) {
  I_OpenStartUpConsole();
  // A total of 0 starts no bar, so the step after it has nothing to divide by and paints nothing.
  I_BeginStartUpSubProgress(0);  // nothing runs
  EXPECT_FALSE(I_StartUpConsoleView().subvisible);
  I_StepStartUpSubProgress(1);
  EXPECT_EQ(I_StartUpSubProgressRepaints(), 0);

  I_BeginStartUpSubProgress(3);
  EXPECT_TRUE(I_StartUpConsoleView().subvisible);
  EXPECT_EQ(I_StartUpConsoleView().subposition, 0);
  EXPECT_EQ(I_StartUpSubProgressRepaints(), 1);
  // The value passed is the amount done so far, not an increment, which is why 1 given twice stays
  // at 33. The position is done * 100 / total, rounded and held within 0 to 100, so -3 gives 0.
  // The repaint count is cumulative and starts from the one that Begin caused.
  struct Step {
    int32_t done, position, repaints;
  } steps[] = {
      {1, 33, 2}, {1, 33, 2},   // the same position twice repaints once
      {2, 67, 3}, {3, 100, 4},  // 66.7 rounds up
      {10, 100, 4},             // above the total: capped at the maximum
      {-3, 0, 5},
  };
  for (const Step& s : steps) {
    I_StepStartUpSubProgress(s.done);
    EXPECT_EQ(I_StartUpConsoleView().subposition, s.position) << s.done;
    EXPECT_EQ(I_StartUpSubProgressRepaints(), s.repaints) << s.done;
  }
  I_EndStartUpSubProgress();
  EXPECT_FALSE(I_StartUpConsoleView().subvisible);
  I_StepStartUpSubProgress(2);  // no total any more
  // Still 5: neither hiding the bar nor the step after it counts as a repaint.
  EXPECT_EQ(I_StartUpSubProgressRepaints(), 5);
}

TEST_F(StartUpTest, ProgressTitleAndNetPanel) {
  I_OpenStartUpConsole();
  I_SetStartUpProgress(35);
  EXPECT_EQ(I_GetStartUpProgress(), 35);
  EXPECT_EQ(I_StartUpConsoleView().mainposition, 35);
  I_SetStartUpProgress(140);
  // The view holds the position cut to 100, although 140 was set.
  EXPECT_EQ(I_StartUpConsoleView().mainposition, 100);
  I_SetStartUpTitle("TARNO");
  EXPECT_TRUE(I_StartUpConsoleView().titlevisible);
  EXPECT_EQ(I_StartUpConsoleView().title, "TARNO");
  {
    TCapturePrint print;
    I_ShowNetWaitMessage("listening for network start info...");
    // The message is printed with a line end added, while the panel keeps the bare text.
    EXPECT_EQ(print.Text(), "listening for network start info...\r\n");
  }
  EXPECT_TRUE(I_StartUpConsoleView().netvisible);
  EXPECT_EQ(I_StartUpConsoleView().netmessage, "listening for network start info...");
  I_PollStartUpConsole();  // nobody asked to abort
  I_HideNetWaitMessage();
  EXPECT_FALSE(I_StartUpConsoleView().netvisible);
}

TEST_F(StartUpTest, CtrlCOnTheNetPanelAbortsTheNetworkGame) {
  I_OpenStartUpConsole();
  {
    TCapturePrint quiet;
    I_ShowNetWaitMessage("sending network start info...");
  }
  // The panel has to be up first, because its handler is what keeps this signal from ending the
  // process. raise returns after the handler has run, so the request is already noted when the
  // poll looks for it, and the poll throws from ordinary code and not from inside the handler.
  std::raise(SIGINT);
  try {
    I_PollStartUpConsole();
    FAIL() << "no abort";
  } catch (const TFatalError& error) {
    EXPECT_STREQ(error.what(), "D_CheckAbort(): Network game synchronization aborted.");
  }
  EXPECT_FALSE(I_StartUpConsoleView().netvisible);
  // Ctrl-C has its former meaning again.
  struct sigaction now;
  sigaction(SIGINT, nullptr, &now);
  // The action is read without being changed. SIG_DFL is what held before the panel was shown, so
  // the panel's handler is gone after the abort as well.
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(StartUpTest, AfterClosingMessageBoxesBelongToTheMainWindow) {
  I_OpenStartUpConsole();
  I_CloseStartUpConsole();
  EXPECT_EQ(I_GetStartUpConsoleWindow(), nullptr);
  // A closed console has no window to give, and the null owner is what leaves message boxes to the
  // main window.
  I_SetMessageBoxOwner(I_GetStartUpConsoleWindow());
  EXPECT_EQ(I_MessageBoxOwner(), nullptr);
  // Text printed after closing still reaches the terminal and the cache.
  TCaptureStdout out;
  I_StartUpConsoleOutput("C_Init: console\r\n");
  EXPECT_EQ(out.Text(), "C_Init: console\r\n");
}

// The data file dialog's check and its loop around a chooser.
class DataFileDialogTest : public StartUpTest {
 protected:
  std::string Make(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete when its name is returned.
    std::ofstream(dir_.File(name), std::ios::binary) << bytes;
    return dir_.File(name);
  }
  TTempDir dir_;
};

TEST_F(DataFileDialogTest, OnlyTheGamesDataFileIsAccepted) {
  struct Case {
    const char* bytes;
    size_t size;
    bool accepted;
  } cases[] = {
      {"QVRes:Tarno", 11, false},                // shorter than 12 bytes
      {"QVRes:Tarno\0", 12, true},               // the magic and one byte more
      {"QVRes:Tarno and then more", 25, true},
      {"QVRes:Tarn0 and then more", 25, false},  // not the magic
      {"", 0, false},
  };
  for (const Case& c : cases) {
    // The explicit size writes the zero byte of the 12-byte row, where a plain C string would stop
    // at 11. Each row overwrites the same file.
    const std::string name = Make("candidate.dat", std::string(c.bytes, c.size));
    EXPECT_EQ(I_IsAcceptableDataFile(name), c.accepted) << c.size << " " << c.bytes;
  }
  EXPECT_FALSE(I_IsAcceptableDataFile(dir_.File("missing.dat")));
}

std::vector<std::string> answers;
int asked = 0;
// Plays back one answer per call and returns false, as a cancelled dialog does, once they run out.
// It keeps its place in the two variables above, so a test must set both before using it.
bool ScriptedChooser(std::string& name) {
  if (asked >= static_cast<int>(answers.size())) return false;
  name = answers[asked++];
  return true;
}

TEST_F(DataFileDialogTest, InvalidFilesAreRefusedAndTheDialogAsksAgain) {
  const std::string bad = Make("short.dat", "QVRes:Tarno");
  // The magic has 11 characters and two more bytes follow, so the length given is 13.
  const std::string good = Make("TARNO.DAT", std::string("QVRes:Tarno\x01\x02", 13));
  answers = {dir_.File("missing.dat"), bad, good};
  asked = 0;
  std::string name = "stale";
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(I_AskForDataFileFrom(ScriptedChooser, name));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(name, good);
  // One call per answer: both refusals led to another question, and the accepted file ended the
  // loop.
  EXPECT_EQ(asked, 3);
  // The missing file is the chooser's business; the short one gets the message.
  EXPECT_EQ(err, "MOX: Invalid data file\n");
}

TEST_F(DataFileDialogTest, CancellingGivesAnEmptyName) {
  answers = {};
  asked = 0;
  std::string name = "stale";
  EXPECT_FALSE(I_AskForDataFileFrom(ScriptedChooser, name));
  EXPECT_EQ(name, "");
  // Confirming an empty name ends the dialog just like a cancel, without asking again.
  answers = {""};  // confirmed without a name
  asked = 0;
  EXPECT_FALSE(I_AskForDataFileFrom(ScriptedChooser, name));
}

TEST_F(DataFileDialogTest, HeadlessWithoutATerminalNobodyIsAsked) {
  ASSERT_TRUE(I_IsHeadless());
  // From a terminal the question could be put there, and the test would sit waiting for an answer.
  if (isatty(STDIN_FILENO)) GTEST_SKIP() << "run from a terminal";
  std::string name = "stale";
  EXPECT_FALSE(I_AskForDataFile(name));
  EXPECT_EQ(name, "");
}

}  // namespace
