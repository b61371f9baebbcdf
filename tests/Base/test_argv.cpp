/*
 * Runs M_InitArgv against scratch folders and checks the two lists it fills: ArgList, upper-cased,
 * and ArgOriginal, as typed. The fixture points the program and writable folders at temporary ones
 * and enters a third before a test calls Init, which runs the parser and keeps what it prints.
 * Lists, folders and the CD-ROM decision are global to the process, so they are reset around each
 * test. Later tests put a Tarno32.cmd in place first, because its words are appended behind a
 * marker.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "support/test_support.h"

namespace {

// A file that can't be opened reads as an empty string, so comparing the result with kNewFile also
// proves that the file exists.
std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
// next line runs the parser.
void WriteAll(const std::string& name, const std::string& data) {
  std::ofstream(name, std::ios::binary) << data;
}

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// Only the third line holds a word outside a comment, so a second run picks up just "mox" from
// this text.
const char* const kNewFile =
    "// Add default command line parameters to this file.\r\n"
    "// These command line parameters will be appended everytime you run Tarno.\r\n"
    "mox \r\n";

// The program runs from `prog`, started in `start`; written files go to `prog`
// unless CD-ROM mode sends them to `base`.
class ArgvTest : public ::testing::Test {
 protected:
  // The old directory must be read before chdir. Program and writable folder are the same here,
  // which keeps CD-ROM mode off unless a test separates them or passes "-cdrom".
  void SetUp() override {
    saved_ = Cwd();
    ASSERT_EQ(chdir(start.Path().c_str()), 0);
    I_SetProgramFolder(prog.Path());
    I_SetWritableBaseFolder(prog.Path());
    M_ResetArgv();
  }
  // Parsing leaves the process inside the program's folder, so the old directory is restored here,
  // while the temporary folders still exist as members.
  void TearDown() override {
    EXPECT_EQ(chdir(saved_.c_str()), 0);
    M_ResetArgv();
    I_ResetPathFolders();
  }
  // The pointers borrow from `args`, which lives only until this returns. There is no null pointer
  // after the last one; the count alone bounds the array.
  void Init(std::vector<std::string> args) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    TCapturePrint out;
    M_InitArgv(static_cast<int>(argv.size()), argv.data());
    printed = out.Text();
  }
  // ArgCount includes the program name in entry 0, so a count of 3 yields entries 1 and 2. Call
  // Init first: with a count of 0 the range would be invalid.
  std::vector<std::string> Params() const {
    return std::vector<std::string>(ArgList.begin() + 1, ArgList.begin() + ArgCount);
  }

  TTempDir start, prog, base;
  std::string printed;
  std::string saved_;
};

// M_FindParam returns the index of a whole-word match in either case, or 0 when there is none;
// "-dev" does not find "-devparm". Entry 3 is the last one, so nothing can be its value.
TEST_F(ArgvTest, FindsSwitchesAndRecordsEveryQuery) {
  Init({"/usr/games/Mox", "-devparm", "-warp", "3"});
  EXPECT_EQ(printed, "MOX -DEVPARM -WARP 3\r\n");
  EXPECT_TRUE(devparm);
  EXPECT_EQ(M_FindParam("-warp"), 2);
  EXPECT_EQ(M_FindParam("-WARP"), 2);
  EXPECT_TRUE(M_HasParamValue(2));
  EXPECT_EQ(ArgList[3], "3");
  EXPECT_FALSE(M_HasParamValue(3));
  EXPECT_EQ(M_FindParam("-nosound"), 0);
  EXPECT_EQ(M_FindParam("-dev"), 0);

  TCapturePrint out;
  M_CmdCommandLineParams("", "");
  // "-devparm" leads because M_InitArgv already asked for it, and "-warp" is listed once although
  // it was asked for in two spellings. Queries that found nothing are listed too.
  EXPECT_EQ(out.Text(), "Command line parameters: \r\n -devparm\r\n -warp\r\n -nosound\r\n -dev\r\n");
  out.Clear();
  M_CmdCommandLineParams("-d*", "");
  EXPECT_EQ(out.Text(), "Command line parameters: \r\n -devparm\r\n -dev\r\n");
  out.Clear();
  M_CmdCmdLine("", "");
  EXPECT_EQ(out.Text(), "-DEVPARM -WARP 3 \r\n");
}

TEST_F(ArgvTest, KeepsTheOriginalSpellingBesideTheUpperCasedList) {
  Init({"mox", "-record", "MyDemo", "-Skill", "4"});
  EXPECT_EQ(Params(), (std::vector<std::string>{"-RECORD", "MYDEMO", "-SKILL", "4"}));
  EXPECT_EQ(ArgOriginal[2], "MyDemo");
  EXPECT_EQ(ArgOriginal[3], "-Skill");
  EXPECT_FALSE(devparm);
}

TEST_F(ArgvTest, OnlyFileValuesBecomeFullPaths) {
  // The files differ in case from the arguments, and one is called "3", so that the "3" after
  // -warp names a real file and must still stay a plain number.
  WriteAll(start.File("Mod.wad"), "x");
  WriteAll(start.File("3"), "x");
  WriteAll(start.File("patch.deh"), "x");
  Init({"mox", "mod.wad", "-file", "MOD.WAD", "missing.wad", "-warp", "3", "-deh", "patch.deh", "3"});
  const std::string full = start.Path() + "/Mod.wad";
  EXPECT_EQ(ArgOriginal[1], full);  // an archive named before any switch
  // A resolved path enters both lists with its spelling on disk, so ArgList is not upper case
  // throughout.
  EXPECT_EQ(ArgList[3], full);
  EXPECT_EQ(ArgOriginal[3], full);
  EXPECT_EQ(ArgOriginal[4], "missing.wad");
  EXPECT_EQ(ArgList[4], "MISSING.WAD");
  EXPECT_EQ(ArgList[6], "3");  // the value of a switch that names no file
  EXPECT_EQ(ArgOriginal[8], start.Path() + "/patch.deh");
  EXPECT_EQ(ArgOriginal[9], start.Path() + "/3");  // still a value of -deh
  // Relative names are relative to the program's folder from here on.
  EXPECT_EQ(Cwd() + "/", I_ProgramFolder());
}

TEST_F(ArgvTest, FirstRunCreatesTheDefaultFileAndAddsNothing) {
  Init({"/opt/mox/Mox", "-nosound"});
  EXPECT_EQ(ReadAll(prog.File("Tarno32.cmd")), kNewFile);
  EXPECT_EQ(Params(), std::vector<std::string>{"-NOSOUND"});

  // The next run takes the program name from the third line.
  Init({"/opt/mox/Mox", "-nosound"});
  // The marker separates typed words from those of the file. The first run added neither, since a
  // file just created is not read in the same run.
  EXPECT_EQ(Params(), (std::vector<std::string>{"-NOSOUND", "-DEFAULTCMDMARKER", "MOX"}));
  EXPECT_EQ(ArgOriginal[3], "mox");
}

// Words end at blanks and at either line-break character, but not at a tab. A comment needs a
// blank after its slashes: "//x" is a word, while "// z" drops the rest of the line.
TEST_F(ArgvTest, DefaultFileWordsFollowTheMarker) {
  struct {
    const char* name;
    // A std::string, because the UTF-16 case contains zero bytes: 2 for the mark plus 10
    // characters of 2 bytes each make its length of 22.
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"comments", "-nosound // c\r\n// only a comment\r\n", {"-NOSOUND"}},
      {"words", "  -warp 2   -skill\t4\n-fast\r-devparm", {"-WARP", "2", "-SKILL\t4", "-FAST", "-DEVPARM"}},
      {"slashes", "//x -a\r\n-b //y // z\r\n //  -c\r\n", {"//X", "-A", "-B", "//Y"}},
      {"utf16", std::string("\xFF\xFE-\0n\0o\0m\0u\0s\0i\0c\0\r\0\n\0", 22), {"-NOMUSIC"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    WriteAll(prog.File("Tarno32.cmd"), c.text);
    Init({"mox", "-x"});
    // The marker is expected even for the empty file; it depends on the file being there, not on
    // its words.
    std::vector<std::string> want = {"-X", "-DEFAULTCMDMARKER"};
    want.insert(want.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Params(), want) << c.name;
    // Only "words" holds -devparm. The cases after it also show that a new run clears the flag.
    EXPECT_EQ(devparm, c.name == std::string("words")) << c.name;
  }
}

TEST_F(ArgvTest, DefaultFileIsFoundInAnyCase) {
  WriteAll(prog.File("TARNO32.CMD"), "-nosound\r\n");
  Init({"mox"});
  EXPECT_EQ(Params(), (std::vector<std::string>{"-DEFAULTCMDMARKER", "-NOSOUND"}));
  EXPECT_FALSE(std::ifstream(prog.File("Tarno32.cmd")).good());
}

// A writable folder other than the program's turns CD-ROM mode on without the switch. The shipped
// file is still read, while the new one is created in the base folder and adds nothing until the
// next run, when it follows the shipped words behind a second marker.
TEST_F(ArgvTest, ReadOnlyProgramFolderWritesToTheBaseFolder) {
  I_SetWritableBaseFolder(base.Path());
  WriteAll(prog.File("Tarno32.cmd"), "-shipped\r\n");
  Init({"mox"});
  EXPECT_EQ(ReadAll(base.File("Tarno32.cmd")), kNewFile);
  EXPECT_EQ(Params(), (std::vector<std::string>{"-DEFAULTCMDMARKER", "-SHIPPED"}));
  EXPECT_TRUE(M_IsCDROMMode());
  EXPECT_EQ(M_CDROMPath("DATA"), base.Path() + "/DATA");
  EXPECT_EQ(M_FindParam("-cdrom"), 0);

  // Both files on a later run.
  Init({"mox"});
  EXPECT_EQ(Params(), (std::vector<std::string>{"-DEFAULTCMDMARKER", "-SHIPPED", "-DEFAULTCMDMARKER", "MOX"}));
}

TEST_F(ArgvTest, CDROMModeIsForcedByTheSwitchAndDecidedOnce) {
  Init({"mox"});
  EXPECT_FALSE(M_IsCDROMMode());
  EXPECT_EQ(M_CDROMPath("DATA"), "DATA");

  I_SetWritableBaseFolder(base.Path());
  EXPECT_FALSE(M_IsCDROMMode());  // already decided for this run

  // The reset drops the earlier decision. With both folders equal again, only the switch can turn
  // the mode on.
  M_ResetArgv();
  I_SetWritableBaseFolder(prog.Path());
  Init({"mox", "-cdrom"});
  EXPECT_TRUE(M_IsCDROMMode());
  EXPECT_EQ(M_CDROMPath("DATA\\LOGS"), prog.Path() + "/DATA\\LOGS");
}

// Entry 0 comes on top of MAXARGS parameters, so ArgCount stops at 1025 and the last entry is
// "-P1024". A full list also keeps the default file from being created, yet the change to the
// program's folder still happens.
TEST_F(ArgvTest, ParametersBeyondTheLimitAreDropped) {
  std::vector<std::string> args = {"mox"};
  for (int i = 1; i <= MAXARGS + 10; i++) args.push_back("-p" + std::to_string(i));
  Init(args);
  EXPECT_EQ(ArgCount, MAXARGS + 1);
  EXPECT_EQ(ArgList[MAXARGS], "-P1024");
  EXPECT_FALSE(std::ifstream(prog.File("Tarno32.cmd")).good());
  EXPECT_EQ(Cwd() + "/", I_ProgramFolder());

  // The default file fills the list up to the last entry.
  args.resize(MAXARGS - 2 + 1);
  WriteAll(prog.File("Tarno32.cmd"), "-a -b -c");
  Init(args);
  EXPECT_EQ(ArgCount, MAXARGS + 1);
  EXPECT_EQ(ArgList[MAXARGS - 1], "-DEFAULTCMDMARKER");
  EXPECT_EQ(ArgList[MAXARGS], "-A");
}

// With `false` a missing file is neither created nor marked in the list, so the count stays as it
// was.
TEST_F(ArgvTest, AddDefaultParamsWithoutCreateLeavesNoFile) {
  Init({"mox"});
  const int count = ArgCount;
  M_AddDefaultParams(false, base.File("Tarno32.cmd"));
  EXPECT_FALSE(std::ifstream(base.File("Tarno32.cmd")).good());
  EXPECT_EQ(ArgCount, count);
}

}  // namespace
