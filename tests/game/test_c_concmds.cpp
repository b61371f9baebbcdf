/*
 * Checks single console commands by running a typed line and comparing its printed text and the
 * state it leaves. The console is started for every test, so a test about start-up has to shut it
 * down and initialise it again itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/m_wholefile.h"
#include "console_fixture.h"
#include "world/p_ticker.h"

namespace {

class ConsoleCommands : public TConsoleTest {
 protected:
  void SetUp() override {
    TConsoleTest::SetUp();
    StartConsole();
  }
  // Resets the flags the freeze test changes, even if one of its checks fails halfway.
  void TearDown() override {
    gamefreezed = 0;
    demoplayback = demorecording = false;
    TConsoleTest::TearDown();
  }
  static std::string Run(const std::string& line) {
    Output().clear();
    C_ExecuteCmd(line);
    return Output();
  }
};

TEST_F(ConsoleCommands, PrintsWhatTheyAreGiven) {
  struct TCase {
    const char* line;
    const char* printed;
  };
  const TCase cases[] = {{"printf a b", "a b\r\n"},   {"printf a", "a\r\n"},       {"printf", "\r\n"},
                         {"write a b c", "a b c\r\n"}, {"writeln x", "x\r\n"}};
  for (const TCase& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

TEST_F(ConsoleCommands, TheColormapTakesOnly0To31) {
  const std::string refusal = "Please specify a parameter in range [0..31]\r\nCurrent console colormap: 16\r\n";
  // Too large, missing, negative and non-numeric values get the same answer and leave the current
  // 16 in place.
  for (const char* bad : {"consolecolormap 32", "consolecolormap", "consolecolormap -1", "consolecolormap x"}) {
    EXPECT_EQ(Run(bad), refusal) << bad;
    EXPECT_EQ(console_colormap, 16);
  }
  EXPECT_EQ(Run("consolecolormap 31"), "");
  EXPECT_EQ(console_colormap, 31);
  EXPECT_EQ(Run("consolecolormap 0"), "");
  EXPECT_EQ(console_colormap, 0);
}

TEST_F(ConsoleCommands, AnOutOfRangeSettingIsClampedAtStartUp) {
  // SetUp has already started the console, so it is shut down and its commands dropped before
  // C_Init runs again. A bad stored value is moved to the nearer end, 40 to 31 and -3 to 0, with a
  // warning that quotes the original.
  C_ShutDown();
  C_ResetCmds();
  for (const auto& [set, kept] : {std::pair{40, 31}, std::pair{-3, 0}}) {
    console_colormap = set;
    TCapturePrint out;
    C_Init();
    PrintHook = Hook;
    EXPECT_EQ(out.Text(), FormatText("I_Warning: C_Init(): console_colormap %d out of range [0..31]\r\n", set));
    EXPECT_EQ(console_colormap, kept);
    C_ResetCmds();
  }
}

TEST_F(ConsoleCommands, ClearingEmptiesTheRingAndTheInputOnly) {
  PrintLines(5);
  con.input = "]half";
  C_ExecuteCmd("cls");
  EXPECT_TRUE(Ring().empty());
  // The prompt character stays, and con.lines keeps its five lines.
  EXPECT_EQ(con.input, "]");
  EXPECT_EQ(con.lines.size(), 5u);
  // Refills the ring so the second command name has something to clear.
  PrintLines(1, "after\r\n");
  C_ExecuteCmd("clearscreen");
  EXPECT_TRUE(Ring().empty());
}

TEST_F(ConsoleCommands, UseRunsTheMnemonicsCommand) {
  // Static, so the handler can write it without a capture.
  static std::string given;
  C_AddCmd("usex", [](const std::string& parm, const std::string&) { given = parm; });
  C_AddCmd("usey", [](const std::string&, const std::string&) {});
  // The mnemonic is appended to "use", so this runs usex with 5. Without one, the commands
  // starting with "use" are listed, including use itself.
  EXPECT_EQ(Run("use x 5"), "");
  EXPECT_EQ(given, "5");
  EXPECT_EQ(Run("use z 5"), "z mnemonic not found!\r\n");
  EXPECT_EQ(Run("use"), "USE\r\nUSEX\r\nUSEY\r\n3 total commands.\r\n");
}

TEST_F(ConsoleCommands, FreezeTogglesOutsideDemos) {
  EXPECT_EQ(Run("freeze"), "Game is freezed\r\n");
  EXPECT_EQ(gamefreezed, 1);
  EXPECT_EQ(Run("freeze"), "Game is not freezed\r\n");
  EXPECT_EQ(gamefreezed, 0);
  // Each flag is set alone, so either one must be enough to block the command.
  for (bool* demo : {&demoplayback, &demorecording}) {
    *demo = true;
    EXPECT_EQ(Run("freeze"), "Can not freeze game while demo playback/recording\r\n");
    EXPECT_EQ(gamefreezed, 0);
    *demo = false;
  }
}

TEST_F(ConsoleCommands, TheEditingWadNeedsBothFiles) {
  TTempDir dir;
  const std::string dat = dir.File("game.dat");
  ASSERT_TRUE(M_WriteFile(dat, "not a data file", 15));
  EXPECT_EQ(Run("createeditingwad"), "Please specify the input DAT file\r\n");
  // The input is checked first: a missing input file is reported even though an output name is
  // given.
  EXPECT_EQ(Run("createeditingwad " + dir.File("none.dat") + " out.wad"),
            "I_Warning: Cmd_CreateEditingWAD(): Input file \"" + dir.File("none.dat") + "\" not found!\r\n");
  EXPECT_EQ(Run("createeditingwad " + dat), "Please specify the output WAD file\r\n");
}

}  // namespace
