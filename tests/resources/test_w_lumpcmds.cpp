/*
 * Runs the console commands that report on lumps and save them to disk, and compares their printed
 * text and the files they write. The fixture builds a small lump directory over one memory stream;
 * Run passes a line to the command layer and returns what was printed. Commands that save use the
 * current folder, so those tests first move into a temporary one. C_CommandFromData marks a line
 * as coming from game data and limits where it may write.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_argv.h"
#include "Base/m_paths.h"
#include "Base/m_wholefile.h"
#include "lumpdir_fixture.h"
#include "resources/w_lumpcmds.h"

namespace {

// Holds five lumps, numbered 0 to 4, in a shared stream. Registering the commands comes after
// C_ResetCmds, which would otherwise leave none of them to run.
class LumpCommands : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    C_ResetCmds();
    M_ResetArgv();
    W_RegisterLumpCommands();
    // Lump 3 is 2222 bytes, EMPTY none.
    auto stream = std::make_shared<TDMemoryStream>();
    const std::vector<std::pair<std::string, int32_t>> lumps = {
        {"PLAYPAL", 768}, {"COLORMAP", 10}, {"EMPTY", 0}, {"BIG", 2222}, {"PAL", 5}};
    for (const auto& [name, size] : lumps) {
      lumpinfo_t lump;
      lump.stream = stream;
      // The position is taken before the write, so it marks where this lump's bytes begin.
      lump.position = stream->Position();
      lump.size = size;
      lump.name = UpperName8(name);
      // Each lump is filled with the first letter of its name, so a saved file shows by letter and
      // length which lump it came from.
      const std::string bytes(static_cast<size_t>(size), name[0]);
      stream->Write(bytes.data(), size);
      lumpinfo.push_back(lump);
    }
    numlumps = static_cast<int32_t>(lumpinfo.size());
    TCapturePrint quiet;
    // The lumps were put into lumpinfo directly, so the hash has to be built here before names can
    // be found.
    W_InitLumpHash();
  }
  void TearDown() override {
    // The process must leave the temporary folder before the dir member is destroyed, which
    // happens only after TearDown.
    std::filesystem::current_path(savedfolder);
    I_ResetPathFolders();
    C_CommandFromData = false;
    C_ResetCmds();
    M_ResetArgv();
    TLumpDirTest::TearDown();
  }
  // The command layer must accept the line even when the command itself then reports an error, so
  // failures are told apart by the text returned.
  static std::string Run(const std::string& line) {
    TCapturePrint out;
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return out.Text();
  }
  // The files are written into a fresh current folder.
  void InTempFolder() { std::filesystem::current_path(dir.Path()); }
  std::string FileText(const std::string& name) const {
    const std::vector<uint8_t> bytes = M_ReadFileBytes(dir.File(name));
    return std::string(bytes.begin(), bytes.end());
  }

  TTempDir dir;
  // Taken when the fixture is constructed, before a test can change the folder.
  std::filesystem::path savedfolder = std::filesystem::current_path();
};

TEST_F(LumpCommands, AnswerAboutTheDirectory) {
  struct TCase {
    const char* line;
    const char* printed;
  };
  // Sizes in KB are cut to whole numbers: 2222 / 1024 gives 2 and 768 gives 0. The size commands
  // take a number or a name, whereas lumpnum takes its argument as a name only, so "lumpnum 3"
  // finds nothing.
  const TCase cases[] = {
      {"lumpsize", "Please specify the lump name\r\n"},
      {"lumpsize 3", "Lump 3 size = 2KB (2222 bytes)\r\n"},
      {"lumplength big", "Lump big size = 2KB (2222 bytes)\r\n"},
      {"lumplen 0", "Lump 0 size = 0KB (768 bytes)\r\n"},
      {"lumpsize -5", "Lump -5 does not exist\r\n"},
      {"lumpsize 5", "Lump 5 does not exist\r\n"},
      {"lumpsize -1", "Lump -1 does not exist\r\n"},
      {"lumpsize NOTHERE", "Lump NOTHERE does not exist\r\n"},
      {"lumpnum", "Please specify the lump name\r\n"},
      {"lumpnum pal", "Lump pal num = 4\r\n"},
      {"checknumforname COLORMAP", "Lump COLORMAP num = 1\r\n"},
      {"lumpnum 3", "Lump 3 does not exist\r\n"},
      {"numlumps", "5 total lumps\r\n"},
      {"savelumptodisk", "Usage is:\r\n  savelumptodisk [lumpname] [filename]\r\n"},
      {"savelumptodisk PAL", "Usage is:\r\n  savelumptodisk [lumpname] [filename]\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

TEST_F(LumpCommands, ALumpNamedLikeMinusOneIsFoundByName) {
  // Lump 2 is the empty one, hence the size 0 below. The hash must be rebuilt after the renaming,
  // or the old name would still be the one indexed.
  lumpinfo[2].name = UpperName8("-1");
  {
    TCapturePrint quiet;
    W_InitLumpHash();
  }
  EXPECT_EQ(Run("lumpsize -1"), "Lump -1 size = 0KB (0 bytes)\r\n");
}

TEST_F(LumpCommands, SavingWritesTheLumpsBytes) {
  InTempFolder();
  // A file name without an extension gets .lmp; one that has its own, such as pal.bin below, keeps
  // it.
  EXPECT_EQ(Run("savelumptodisk PAL pal"), "Lump PAL saved to file pal.lmp (5 bytes).\r\n");
  EXPECT_EQ(FileText("pal.lmp"), "PPPPP");
  EXPECT_EQ(Run("savelumptodisk big pal.bin"), "Lump big saved to file pal.bin (2222 bytes).\r\n");
  EXPECT_EQ(FileText("pal.bin"), std::string(2222, 'B'));
  EXPECT_EQ(Run("savelumptodisk NOTHERE x"), "Lump NOTHERE not found.\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.lmp")));
}

TEST_F(LumpCommands, AnEmptyLumpIsNotSaved) {
  InTempFolder();
  // The warning comes instead of a file of 0 bytes.
  EXPECT_EQ(Run("savelumptodisk EMPTY empty"), "I_Warning: Can not save lump EMPTY to file empty.lmp.\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("empty.lmp")));
}

TEST_F(LumpCommands, ANameFromTheDataStaysInsideData) {
  InTempFolder();
  // The program's own folder, writable: no CD-ROM prefix.
  I_SetProgramFolder(dir.Path());
  I_SetWritableBaseFolder(dir.Path());
  std::filesystem::create_directories(dir.File("DATA/sub"));
  ASSERT_TRUE(M_WriteFile(dir.File("Tarno32.cmd"), "-file x.wad", 11));
  // The link itself lies in DATA but its target does not, so a check of the path's text alone
  // would let it through.
  ASSERT_EQ(symlink(dir.File("Tarno32.cmd").c_str(), dir.File("DATA/link.cmd").c_str()), 0);
  const std::string outside = dir.File("outside.lmp");
  C_CommandFromData = true;
  struct TCase {
    std::string name;
    std::string target;
  };
  // Each name is paired with the target after .lmp was added, as the warning prints it. The list
  // covers plain names, full paths, parent folders, a leading backslash, a drive letter and a
  // link.
  const TCase refused[] = {{"Tarno32.cmd", "Tarno32.cmd"},
                           {"pal", "pal.lmp"},
                           {outside, outside},
                           {"../pal.lmp", "../pal.lmp"},
                           {"DATA/../pal.lmp", "DATA/../pal.lmp"},
                           {"DATA/sub/../../Tarno32.cmd", "DATA/sub/../../Tarno32.cmd"},
                           {"\\pal.lmp", "\\pal.lmp"},
                           {"C:pal.lmp", "C:pal.lmp"},
                           {"DATA/link.cmd", "DATA/link.cmd"}};
  for (const TCase& c : refused)
    EXPECT_EQ(Run("savelumptodisk PAL " + c.name), "I_Warning: savelumptodisk: File " + c.target +
                                                      " refused in a command from the game data: outside " +
                                                      dir.Path() + "/DATA/\r\n")
        << c.name;
  EXPECT_FALSE(std::filesystem::exists(outside));
  // The existing file must still hold its old text, which shows that a refusal comes before the
  // file is opened for writing.
  EXPECT_EQ(FileText("Tarno32.cmd"), "-file x.wad");
  // Two dots inside a file name are no parent folder, so this one is accepted.
  EXPECT_EQ(Run("savelumptodisk PAL DATA/sub/pal..lmp"), "Lump PAL saved to file DATA/sub/pal..lmp (5 bytes).\r\n");
  EXPECT_EQ(FileText("DATA/sub/pal..lmp"), "PPPPP");
  // A backslash and lower case still lead to the DATA folder, while the message repeats the name
  // as it was given.
  EXPECT_EQ(Run("savelumptodisk PAL data\\pal"), "Lump PAL saved to file data\\pal.lmp (5 bytes).\r\n");
  EXPECT_EQ(FileText("DATA/pal.lmp"), "PPPPP");
  C_CommandFromData = false;
  EXPECT_EQ(Run("savelumptodisk PAL " + outside), "Lump PAL saved to file " + outside + " (5 bytes).\r\n")
      << "a typed line keeps full paths";
}

}  // namespace
