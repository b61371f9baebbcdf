/*
 * Runs console command files and compares everything they print, character for character. Each
 * test writes its files into a temporary folder that is also the current folder, starts the
 * console, then enters through a typed line, a direct autoexec call or a key event. Covered are
 * the name lookup, the reading of lines, nesting, the order of the autoexec sources, and the
 * tighter rules for lines that come from game data. Parameters and lumps are added before the
 * console starts, and the captured output is cleared just before the step under test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "Base/m_wholefile.h"
#include "console_fixture.h"
#include "game/d_main.h"
#include "game/g_game.h"
#include "game/g_save.h"
#include "resources/w_wad.h"

namespace {

class ConsoleFiles : public TConsoleTest {
 protected:
  // The tests name files relatively, so the temporary folder has to be the current one before any
  // command runs.
  void SetUp() override {
    TConsoleTest::SetUp();
    std::filesystem::current_path(dir.Path());
    autoexecfile = "MOX.con";
  }
  // Leaves the temporary folder first, because dir is destroyed after this returns. The path
  // folders, save state and usergame changed by the game data test are put back so later tests
  // don't inherit them.
  void TearDown() override {
    std::filesystem::current_path(savedfolder);
    autoexecfile = "MOX.con";
    I_ResetPathFolders();
    G_ResetSave();
    usergame = false;
    TConsoleTest::TearDown();
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void Write(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(M_WriteFile(dir.File(name), text.data(), static_cast<int32_t>(text.size())));
  }
  std::string Read(const std::string& name) const {
    const std::vector<uint8_t> bytes = M_ReadFileBytes(dir.File(name));
    return std::string(bytes.begin(), bytes.end());
  }
  // How a file's run is announced: its full path upper-cased.
  std::string Running(const std::string& name) const {
    return " Running command file: " + UpperCaseAscii(dir.File(name)) + "\r\n";
  }
  // Clearing first means the result holds this one line's output and nothing from start-up or
  // earlier commands.
  static std::string Run(const std::string& line) {
    Output().clear();
    C_ExecuteCmd(line);
    return Output();
  }
  // Taken from the loaded lump, so the expected byte counts follow whatever picture the fixture
  // supplies.
  static int32_t TitleSize() { return W_LumpLength(W_GetNumForName("TITLEPIC")); }
  static void Args(const std::vector<std::string>& args) {
    M_AddParam("mox");
    for (const std::string& arg : args) M_AddParam(arg);
  }

  TTempDir dir;
  // Initialised at construction, before SetUp changes folder, so it holds the folder to return to.
  std::filesystem::path savedfolder = std::filesystem::current_path();
};

TEST_F(ConsoleFiles, ExecFindsTheFileWithOrWithoutItsExtension) {
  StartConsole();
  // Both b and b.con exist, so the case for b shows that the exact name wins over the one with the
  // extension added. The file C.CON is asked for as c, which shows that the lookup also finds
  // upper-case names.
  Write("a.con", "printf from a.con\r\n");
  Write("b", "printf from b\r\n");
  Write("b.con", "printf from b.con\r\n");
  Write("C.CON", "printf from C.CON\r\n");
  struct TCase {
    const char* line;
    std::string printed;
  };
  const TCase cases[] = {
      {"exec", "Usage:\r\n exec [command file(*.con)]\r\n"},
      {"exec a", Running("a.con") + "from a.con\r\n"},
      {"exec b", Running("b") + "from b\r\n"},
      {"execcommandfile c", Running("C.CON") + "from C.CON\r\n"},
      {"exec missing", " Command file not found: missing\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

TEST_F(ConsoleFiles, LinesAreTrimmedAndCommentsSkipped) {
  StartConsole();
  // The indented comment is skipped only if trimming comes before the comment check. The last line
  // has no line break and must still run.
  Write("t.con", "  printf one  \r\n\r\n// printf no\r\n\t\r\n\tprintf two\n  //printf no\r\nprintf three");
  EXPECT_EQ(Run("exec t.con"), Running("t.con") + "one\r\ntwo\r\nthree\r\n");
}

// A refused call skips only that one line: the file that made it goes on to its next line.
TEST_F(ConsoleFiles, AFileThatRunsItselfIsRefusedAndTheOuterGoesOn) {
  StartConsole();
  Write("self.con", "printf in\r\nexec self\r\nprintf after\r\n");
  const std::string refusal = "I_Warning:  Recursive calls of con files are not allowed(self)\r\n";
  EXPECT_EQ(Run("exec self"), Running("self.con") + "in\r\n" + refusal + "after\r\n");
  Write("x.con", "exec y\r\nprintf x done\r\n");
  // The file on disk is x.con, so the check must match the running file whatever the case or
  // extension typed, while the warning quotes the name as typed.
  Write("y.con", "exec X.CON\r\nprintf y done\r\n");
  EXPECT_EQ(Run("exec x"), Running("x.con") + Running("y.con") +
                               "I_Warning:  Recursive calls of con files are not allowed(X.CON)\r\n" +
                               "y done\r\nx done\r\n");
  EXPECT_TRUE(con.running.empty());
  EXPECT_EQ(Run("exec y"), Running("y.con") + Running("x.con") +
                               "I_Warning:  Recursive calls of con files are not allowed(y)\r\n" +
                               "x done\r\ny done\r\n")
      << "a finished file may run again";
}

TEST_F(ConsoleFiles, TheFirstEventRunsTheAutoexecFilesThenTheLumpsThenCon) {
  Add("AUTOEXEC", "printf lump one\r\n// skipped\r\n");
  // Sits between the two AUTOEXEC lumps to show that lumps are picked by name. Both AUTOEXEC lumps
  // run, in the order added, not just the last one.
  Add("OTHER", "printf never\r\n");
  Add("AUTOEXEC", "printf lump two");
  Args({"-con", "extra.con"});
  Write("extra.con", "printf extra\r\n");
  StartConsole(320, 200, true);
  Output().clear();
  Key('a', false);
  EXPECT_EQ(Output(), "C_RunAutoExec()\r\n" + Running("MOX.con") + "lump one\r\nlump two\r\n" + Running("extra.con") +
                          "extra\r\n");
  // MOX.con did not exist, so the run created it with these two comment lines; that is why it is
  // announced above but prints nothing.
  EXPECT_EQ(Read("MOX.con"),
            "// Add autoexec console commands in this file.\r\n"
            "// These console commands will be executed everytime you start MOX\r\n");
  Output().clear();
  Key('a', false);
  EXPECT_EQ(Output(), "") << "only once";
}

TEST_F(ConsoleFiles, TheNamedAutoexecFileRunsAndConAsLastWordDoesNot) {
  // With no word after it, -con names no file, so nothing runs after mine.con.
  Args({"-con"});
  Write("MOX.con", "printf kept\r\n");
  Write("mine.con", "printf mine\r\n");
  autoexecfile = "mine.con";
  StartConsole();
  Output().clear();
  C_RunAutoExec();
  EXPECT_EQ(Output(), "C_RunAutoExec()\r\n" + Running("mine.con") + "mine\r\n");
  EXPECT_EQ(Read("MOX.con"), "printf kept\r\n") << "an existing MOX.con is left alone";
}

TEST_F(ConsoleFiles, LinesFromTheDataWriteOnlyInsideDataAndRunOnlyGameFiles) {
  // The program's own folder, writable: no CD-ROM prefix.
  I_SetProgramFolder(dir.Path());
  I_SetWritableBaseFolder(dir.Path());
  std::filesystem::create_directory(dir.File("DATA"));
  Write("Tarno32.cmd", "-file mine.wad\r\n");
  Write("mine.con", "printf mine runs\r\nsavelumptodisk TITLEPIC MOX.con\r\n");
  // Tries a plain name beside the program, an absolute path, a path that climbs out of DATA
  // through .., and one that stays inside; only the last is written. The closing exec shows that a
  // file started from a lump inherits the limits: mine.con may print, but its own write to MOX.con
  // is refused.
  Add("AUTOEXEC", FormatText("savelumptodisk TITLEPIC Tarno32.cmd\r\nsavelumptodisk TITLEPIC %s\r\n"
                             "savelumptodisk TITLEPIC DATA/../up\r\nsavelumptodisk TITLEPIC DATA/here\r\n"
                             "createeditingwad a.dat /tmp/out.wad\r\nsave /abs\r\nZoneFileDump Tarno32.cmd\r\n"
                             "exec /dev/zero\r\nexec mine\r\n",
                             dir.File("abs")));
  Write("a.dat", "x");
  // With a game running in a level a save could be requested, so saveslot10 staying false below
  // comes from the refusal. The typed save at the end confirms it.
  usergame = true;
  gamescreen = GS_LEVEL;
  StartConsole();
  Output().clear();
  C_RunAutoExec();
  const std::string outside = " refused in a command from the game data: outside " + dir.Path() + "/DATA/\r\n";
  const std::string command = "\" refused in a command from the game data\r\n";
  const std::string saved = FormatText("Lump TITLEPIC saved to file DATA/here.lmp (%d bytes).\r\n", TitleSize());
  EXPECT_EQ(Output(), "C_RunAutoExec()\r\n" + Running("MOX.con") +
                          "I_Warning: savelumptodisk: File Tarno32.cmd" + outside +
                          "I_Warning: savelumptodisk: File " + dir.File("abs") + outside +
                          "I_Warning: savelumptodisk: File DATA/../up" + outside + saved +
                          "I_Warning:  Command \"createeditingwad a.dat /tmp/out.wad" + command +
                          "I_Warning:  Command \"save /abs" + command +
                          "I_Warning:  Command \"ZoneFileDump Tarno32.cmd" + command +
                          "I_Warning: exec: Command file /dev/zero refused in a command from the game data: "
                          "outside the game folders\r\n" +
                          Running("mine.con") + "mine runs\r\nI_Warning: savelumptodisk: File MOX.con" + outside);
  EXPECT_EQ(Read("Tarno32.cmd"), "-file mine.wad\r\n") << "the default parameters are left alone";
  EXPECT_EQ(Read("MOX.con").rfind("// Add autoexec", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("abs.lmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("up")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("DATA/here.lmp")));
  EXPECT_FALSE(saveslot10) << "no save was asked for";
  // The mark must be gone once the lumps are done, or later typed lines would be limited too.
  EXPECT_FALSE(C_CommandFromData);

  // What a map script or an actor queues is data too.
  C_QueueCommand("savelumptodisk TITLEPIC Tarno32.cmd");
  C_QueueCommand("save /abs");
  Output().clear();
  // The key event runs the queued commands. The autoexec sources have already run and stay silent.
  Key('a', false);
  EXPECT_EQ(Output(), "I_Warning: savelumptodisk: File Tarno32.cmd" + outside +
                          "I_Warning: G_CmdSaveGame(): Path \"/abs\" refused in a command from the game data\r\n");
  EXPECT_EQ(Read("Tarno32.cmd"), "-file mine.wad\r\n");
  EXPECT_FALSE(saveslot10);
  C_ExecuteCmd("save /abs");
  EXPECT_TRUE(saveslot10) << "a typed line may name any file";
  EXPECT_EQ(Run("savelumptodisk TITLEPIC mine.lmp"),
            FormatText("Lump TITLEPIC saved to file mine.lmp (%d bytes).\r\n", TitleSize()))
      << "and write where the player wants";
}

TEST_F(ConsoleFiles, ExecRunsNoDevicePipeOrHugeFileEvenFromTheKeys) {
  StartConsole();
  // Opening a pipe with no writer for reading would block, so the file type has to be checked
  // before that.
  ASSERT_EQ(mkfifo(dir.File("pipe.con").c_str(), 0600), 0);
  // The name is an ordinary .con, so the check has to follow the link to the device.
  ASSERT_EQ(symlink("/dev/zero", dir.File("zero.con").c_str()), 0);
  Write("huge.con", std::string(4 << 20, '/') + "\r\nprintf never\r\n");
  // The first line is 21 bytes with its line break, so the padding brings the file to exactly
  // 4194304 bytes, which is still accepted. huge.con is 16 bytes over.
  Write("limit.con", "printf at the limit\r\n" + std::string((4 << 20) - 21, ' '));
  struct TCase {
    const char* line;
    std::string printed;
  };
  const TCase cases[] = {
      {"exec /dev/zero", "I_Warning:  Command file is not a regular file: /dev/zero\r\n"},
      {"exec pipe", "I_Warning:  Command file is not a regular file: pipe\r\n"},
      {"exec zero", "I_Warning:  Command file is not a regular file: zero\r\n"},
      {"exec huge", "I_Warning:  Command file is larger than 4194304 bytes: huge\r\n"},
      {"exec limit", Running("limit.con") + "at the limit\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
  // Refused files must leave no entry behind, or a later exec could be taken for a recursive call.
  EXPECT_TRUE(con.running.empty());
}

}  // namespace
