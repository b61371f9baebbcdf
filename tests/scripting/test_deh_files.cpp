/*
 * Runs the patch parser and its console commands on real files, archives and lumps, and compares
 * both the exact text they print and the effect they have. Each test works in a temporary folder
 * made the current one, so relative names resolve there. Patches are judged by the globals they
 * set, such as p_maxbonushealth, and saved files by comparison with the text the writer functions
 * return. The current folder, the lump and archive systems and the command origin flag are shared
 * by the process, so the fixture sets them up and puts them back around each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Base/c_cmds.h"
#include "Base/z_zone.h"
#include "deh_fixture.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_writer.h"

namespace {

using namespace std::string_literals;

// Patch files in a fresh current folder, found by their relative names.
class DehFilesTest : public DehFixture {
 protected:
  // The lump and archive systems are shut down before the fresh start, so a name cannot be found
  // in something an earlier test loaded. The folder changes last, once the old one is stored for
  // TearDown.
  void SetUp() override {
    DehFixture::SetUp();
    Z_Init();
    W_ShutDown();
    PAK_ShutDown();
    PAK_InitFileSystem();
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
  }
  void TearDown() override {
    // The process leaves the temporary folder first, while dir_ still exists; that member is
    // destroyed after TearDown.
    EXPECT_EQ(chdir(previous_), 0);
    W_ShutDown();
    PAK_ShutDown();
    // Puts the flag back even when a test stopped before clearing it itself.
    C_CommandFromData = false;
    DehFixture::TearDown();
  }
  void File(const std::string& name, const std::string& text) { pakfix::WriteFile(dir_.File(name), text); }
  // Binary mode keeps CR LF pairs as they are in the file. A file that cannot be opened reads as
  // an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns what the parser printed, so a test can check the message first and then the globals.
  static std::string ParseFile(const std::string& name) {
    TCapturePrint print;
    DEH_ParseFile(name);
    return print.Text();
  }
  // Expects the command to be recognised. This holds for failing commands as well: a missing patch
  // file shows in the returned text, not in the result.
  static std::string Command(const std::string& line) {
    TCapturePrint print;
    EXPECT_TRUE(C_ExecuteCmd(line)) << line;
    return print.Text();
  }
  TTempDir dir_;
  char previous_[4096] = {};
};

TEST_F(DehFilesTest, FindingAPatchFile) {
  EXPECT_EQ(ParseFile(""), Warned("DEH_ParseFile(): Please specify the dehacked file to parse"));
  EXPECT_EQ(ParseFile("foo"), Warned("DEH_ParseFile(): foo not found"));
  // Each file sets its own value, so the number found afterwards tells which file was read. The
  // name "foo" without a dot gets its extension from the search.
  File("foo.bex", "MISC\nMAX HEALTH = 2\n");
  EXPECT_EQ(ParseFile("foo"), " parsing file foo.bex\r\n");
  EXPECT_EQ(p_maxbonushealth, 2);
  File("foo.deh", "MISC\nMAX HEALTH = 3\n");
  EXPECT_EQ(ParseFile("foo"), " parsing file foo.deh\r\n") << "deh before bex";
  EXPECT_EQ(p_maxbonushealth, 3);
  ASSERT_EQ(mkdir(dir_.File("DEHACKED").c_str(), 0700), 0);
  // The message is the same for both copies of foo.deh; only the value 4, in place of 3, shows
  // that the DEHACKED folder was searched first.
  File("DEHACKED/foo.deh", "MISC\nMAX HEALTH = 4\n");
  EXPECT_EQ(ParseFile("foo"), " parsing file foo.deh\r\n") << "the folder first";
  EXPECT_EQ(p_maxbonushealth, 4);
  // With a dot only the name itself is tried.
  EXPECT_EQ(ParseFile("foo.txt"), Warned("DEH_ParseFile(): foo.txt not found"));
  File("foo.txt", "MISC\nMAX HEALTH = 5\n");
  EXPECT_EQ(ParseFile("foo.txt"), " parsing file foo.txt\r\n");
  EXPECT_EQ(p_maxbonushealth, 5);
}

TEST_F(DehFilesTest, PatchFilesInArchives) {
  // Nothing of that name lies on disk, so the patches must come from the archive. They are found
  // by bare name, whether their folder is DEHACKED or another.
  pakfix::WriteFile(dir_.File("patches.pak"),
                    pakfix::PackBytes({{"DEHACKED/bar.deh", "MISC\nMAX ARMOR = 6\n"}, {"other/baz.bex", "MISC\nMAX ARMOR = 7\n"}}));
  {
    TCapturePrint quiet;
    ASSERT_TRUE(PAK_AddFile(dir_.File("patches.pak")));
  }
  EXPECT_EQ(ParseFile("bar"), " parsing file bar.deh\r\n");
  EXPECT_EQ(p_maxbonusarmor, 6);
  EXPECT_EQ(ParseFile("baz"), " parsing file baz.bex\r\n");
  EXPECT_EQ(p_maxbonusarmor, 7);
}

TEST_F(DehFilesTest, Utf16FilesReadLikeTheir8BitCopy) {
  const std::string text = "MISC\r\nMAX HEALTH = 77\r\n[STRINGS]\r\nQUITMSG = Bye\r\n";
  // FF FE is the byte order mark of little-endian UTF-16. Each 8-bit character then becomes itself
  // and a zero byte, so 'M' is stored as 4D 00.
  std::string wide = "\xFF\xFE";
  for (char c : text) wide += std::string{c, '\0'};
  File("wide.deh", wide);
  EXPECT_EQ(ParseFile("wide"), " parsing file wide.deh\r\n");
  const std::string quit = *DEH_FindString("QUITMSG")->variable;
  EXPECT_EQ(p_maxbonushealth, 77);
  // The parser stores this text in capitals, so "Bye" comes back as "BYE".
  EXPECT_EQ(quit, "BYE");
}

TEST_F(DehFilesTest, PatchLumps) {
  TWadWriter wad;
  wad.AddString("DEHACKED", "MISC\nMAX HEALTH = 8\n");
  // The s suffix keeps the NUL and all that follows it; as a plain C string the lump would end
  // after the 9 and the MEDIKIT line would be lost.
  wad.AddString("GAMEDEF", "MISC\nMAX ARMOR = 9\0\nMEDIKIT HEALTH = 1\n"s);
  ASSERT_TRUE(wad.SaveToFile(dir_.File("p.wad")));
  TDStringList files;
  files.Add(dir_.File("p.wad"));
  {
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }
  EXPECT_FALSE(DEH_ParseLumpName("NOSUCH"));
  // A lump number of -1 has to be tolerated; the test merely needs the call to return.
  DEH_ParseLumpNum(-1);
  EXPECT_TRUE(DEH_ParseLumpName("DEHACKED"));
  EXPECT_EQ(p_maxbonushealth, 8);
  // The lower-case name finds the lump GAMEDEF. Unlike a parsed file, a parsed lump prints
  // nothing.
  EXPECT_EQ(Command("deh_parselump gamedef"), "");
  EXPECT_EQ(p_maxbonusarmor, 9);
  EXPECT_EQ(p_medikithealth, 1) << "a NUL in a lump reads as a blank";
  EXPECT_EQ(Command("BEX_ParseLump nosuch"), "") << "no message";
  EXPECT_EQ(Command("bex_parsefile nosuch"), Warned("DEH_ParseFile(): nosuch not found"));
}

TEST_F(DehFilesTest, PrintCommands) {
  const std::string actions = Command("DEH_PrintActions");
  // One line per action, so this count has to change along with the list of actions.
  EXPECT_EQ(std::count(actions.begin(), actions.end(), '\n'), 339);
  EXPECT_EQ(actions.substr(0, 8), "A_NULL\r\n");
  // The last 20 characters are the 18 of the name and its CR LF, which pins the end of the list as
  // the line above pins its start.
  EXPECT_EQ(actions.substr(actions.size() - 20), "A_CHANGESPRITEFLIP\r\n");
  for (const char* name : {"deh_showactions", "BEX_PrintActions", "bex_showactions"}) EXPECT_EQ(Command(name), actions);
  const std::string settings = Command("DEH_PrintCurrentSettings");
  EXPECT_EQ(settings, DEH_CurrentSettings()->GetTextStr());
  for (const char* name : {"DEH_PrintSettings", "BEX_PrintCurrentSettings", "bex_printsettings"})
    EXPECT_EQ(Command(name), settings);
  EXPECT_EQ(Command("DEH_PrintActordef"), DEH_ActordefText());
}

TEST_F(DehFilesTest, SaveCommands) {
  // A name without a dot gets the extension of its kind: "out" becomes out.bex, "act" act.txt and
  // "m" m.csv. A name with one, such as out.txt, stays as given. The expected texts are built
  // before the first command runs.
  const struct {
    const char* command;
    const char* name;
    const char* file;
    std::string confirmation;
    std::string text;
  } cases[] = {
      {"DEH_SaveCurrentSettings", "out", "out.bex", "DEHACKED settings saved to out.bex", DEH_CurrentSettings()->GetTextStr()},
      {"DEH_SaveToFile", "out.txt", "out.txt", "DEHACKED settings saved to out.txt", DEH_CurrentSettings()->GetTextStr()},
      {"bex_savecurrentsettings", "b1", "b1.bex", "DEHACKED settings saved to b1.bex", DEH_CurrentSettings()->GetTextStr()},
      {"BEX_SaveToFile", "b2", "b2.bex", "DEHACKED settings saved to b2.bex", DEH_CurrentSettings()->GetTextStr()},
      {"DEH_SaveActordef", "act", "act.txt", "ACTORDEF settings saved to act.txt", DEH_ActordefText()},
      {"DEH_SaveMobjInfoCSV", "m", "m.csv", "MobjInfo saved to m.csv", DEH_MobjInfoCSV()->GetTextStr()},
      {"BEX_SaveMobjInfoCSV", "m2", "m2.csv", "MobjInfo saved to m2.csv", DEH_MobjInfoCSV()->GetTextStr()},
      {"DEH_SaveStatesCSV", "s", "s.csv", "States saved to s.csv", DEH_StatesCSV()->GetTextStr()},
      {"BEX_SaveStatesCSV", "s2", "s2.csv", "States saved to s2.csv", DEH_StatesCSV()->GetTextStr()},
      {"DEH_SaveSpritesCSV", "p", "p.csv", "Sprites saved to p.csv", DEH_SpritesCSV()->GetTextStr()},
      {"BEX_SaveSpritesCSV", "p2", "p2.csv", "Sprites saved to p2.csv", DEH_SpritesCSV()->GetTextStr()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Command(std::string(c.command) + " " + c.name), c.confirmation + "\r\n") << c.command;
    EXPECT_EQ(Read(dir_.File(c.file)), c.text) << c.command;
  }
  // The header has 23 characters, so 25 take in its line end as well.
  EXPECT_EQ(Read(dir_.File("out.bex")).substr(0, 25), "Patch File for DeHackEd\r\n") << "CR LF lines";
  const struct {
    const char* command;
    const char* request;
  } requests[] = {
      {"DEH_SaveCurrentSettings", "Please specify the filename to save current DEHACKED settings"},
      {"DEH_SaveActordef", "Please specify the filename to save current ACTORDEF settings"},
      {"DEH_SaveMobjInfoCSV", "Please specify the filename to save current MobjInfo"},
      {"DEH_SaveStatesCSV", "Please specify the filename to save current States"},
      {"DEH_SaveSpritesCSV", "Please specify the filename to save current Sprites"},
  };
  // Without a file name the command asks for one in a plain line, not in the form of a warning.
  for (const auto& r : requests) EXPECT_EQ(Command(r.command), std::string(r.request) + "\r\n");
}

// A file that cannot be created is reported, not confirmed.
TEST_F(DehFilesTest, AFailedSaveWarns) {
  // The folder nodir is not created, so opening the file fails. The warning names the file with
  // its added extension, not the name as typed.
  const struct {
    const char* command;
    const char* file;
  } cases[] = {{"DEH_SaveCurrentSettings", "nodir/out.bex"}, {"DEH_SaveActordef", "nodir/out.txt"},
               {"DEH_SaveMobjInfoCSV", "nodir/out.csv"},      {"DEH_SaveStatesCSV", "nodir/out.csv"},
               {"DEH_SaveSpritesCSV", "nodir/out.csv"}};
  for (const auto& c : cases)
    EXPECT_EQ(Command(std::string(c.command) + " nodir/out"),
              Warned(std::string(c.command) + "(): Can not write file " + c.file));
}

// Lines from the game data keep to relative names inside the folder.
TEST_F(DehFilesTest, DataLinesCannotLeaveTheFolder) {
  ASSERT_EQ(mkdir(dir_.File("sub").c_str(), 0700), 0);
  File("up.deh", "MISC\nMAX HEALTH = 11\n");
  const std::string absolute = dir_.File("abs.bex");
  C_CommandFromData = true;
  // The extension is added before the check, so the refusal names /abs.bex. In the next case the
  // dots in sub/../../x already count as an extension, and the name stays as typed.
  EXPECT_EQ(Command("DEH_SaveCurrentSettings /abs"),
            Warned("DEH_SaveCurrentSettings(): the name /abs.bex is absolute or leaves its folder, refused"));
  EXPECT_EQ(Command("DEH_SaveSpritesCSV sub/../../x"),
            Warned("DEH_SaveSpritesCSV(): the name sub/../../x is absolute or leaves its folder, refused"));
  // This path would end inside the folder again, yet it is refused too: a step upwards is enough.
  EXPECT_EQ(Command("DEH_ParseFile sub/../up.deh"),
            Warned("DEH_ParseFile(): the name sub/../up.deh is absolute or leaves its folder, refused"));
  // Still the value from before the test, so the refused file was not read.
  EXPECT_EQ(p_maxbonushealth, 200);
  EXPECT_EQ(Command("DEH_SaveCurrentSettings sub/rel"), "DEHACKED settings saved to sub/rel.bex\r\n");
  // With the flag off, the same kinds of name are accepted: an absolute path for saving, and for
  // parsing the very path refused above, which now sets 11.
  C_CommandFromData = false;
  EXPECT_EQ(Command("DEH_SaveCurrentSettings " + absolute), "DEHACKED settings saved to " + absolute + "\r\n");
  EXPECT_EQ(Read(absolute), DEH_CurrentSettings()->GetTextStr());
  EXPECT_EQ(Command("DEH_ParseFile sub/../up.deh"), " parsing file sub/../up.deh\r\n");
  EXPECT_EQ(p_maxbonushealth, 11);
}

}  // namespace
