/*
 * Checks how installed applications are found from the files a store client keeps under the user's
 * home. The parser is tested on plain text first. The other tests build a temporary home with two
 * libraries, point the environment at it, and follow the lookup from the library list to a
 * manifest and on to the folder it names. The environment belongs to the whole process, so the
 * fixture saves it before changing it and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Base/i_storepath.h"
#include "Base/i_storerecords.h"
#include "support/test_support.h"

namespace {

using TPairs = std::vector<std::pair<std::string, std::string>>;

// Nesting leaves no trace in the result: a key followed by a brace gives no pair, and pairs from
// different depths land in one flat list. A key whose value is missing or unterminated is dropped,
// as "c" is in the unterminated case.
TEST(StoreRecords, KeyValuesTextGivesItsPairsInOrder) {
  struct Case {
    const char* name;
    const char* text;
    TPairs pairs;
  } cases[] = {
      {"nested blocks",
       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/lib\"\n\t\t\"apps\" { \"7\" \"12\" }\n\t}\n}\n",
       {{"path", "/home/u/lib"}, {"7", "12"}}},
      {"escapes", R"("path" "C:\\Games\\x" "say" "a \"b\"")", {{"path", "C:\\Games\\x"}, {"say", "a \"b\""}}},
      {"comments and bare words", "// note\nkey value // tail\n\"k2\" \"v2\"", {{"key", "value"}, {"k2", "v2"}}},
      {"a key before a block gives nothing", "\"AppState\" { \"installdir\" \"Game\" }", {{"installdir", "Game"}}},
      {"unterminated string ends the text", "\"a\" \"b\" \"c\" \"unfinished", {{"a", "b"}}},
      {"lone key at the end", "\"a\"", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(I_ParseStoreKeyValues(c.text), c.pairs) << c.name;
}

// The temporary stream closes at the end of the statement, so the text is on disk before anything
// reads it.
void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Creates each parent in turn: "/a/b" makes "/", then "/a", and the last call makes "/a/b" itself.
// Results are ignored because folders that already exist are expected.
void MakeDirs(const std::string& path) {
  for (size_t at = 1; at != std::string::npos; at = path.find('/', at + 1)) mkdir(path.substr(0, at).c_str(), 0755);
  mkdir(path.c_str(), 0755);
}

// A home folder with the client's usual folder and a second library listed in it.
class StoreHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the first change. An unset variable is stored as an empty string, so TearDown
    // unsets it again; one that was set but empty ends up unset too.
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) saved_.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
    setenv("HOME", home_.Path().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    root_ = home_.Path() + "/.local/share/Steam";
    library_ = home_.Path() + "/games/library";
    MakeDirs(root_ + "/steamapps");
    MakeDirs(library_ + "/steamapps/common/Second Game");
    // The first entry repeats the client's own folder and the second ends in a slash, so the tests
    // can see duplicates dropped and the slash trimmed.
    Write(root_ + "/steamapps/libraryfolders.vdf",
          "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + root_ + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
              library_ + "/\"\n\t}\n}\n");
    // The manifest is in the second library only, so finding it takes a search beyond the client's
    // own folder.
    Write(library_ + "/steamapps/appmanifest_7303.acf",
          "\"AppState\"\n{\n\t\"appid\"\t\t\"7303\"\n\t\"installdir\"\t\t\"Second Game\"\n}\n");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
  }
  // Builds the expected form of a returned path: backslashes throughout and one more at the end.
  std::string Backslashed(std::string path) {
    for (char& c : path)
      if (c == '/') c = '\\';
    return path + "\\";
  }
  TTempDir home_;
  std::string root_, library_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(StoreHomeTest, LibrariesAreTheClientsFolderAndTheListedOnesEachOnce) {
  EXPECT_EQ(I_StoreLibraryFolders(), (std::vector<std::string>{root_, library_}));
  // The usual link to the same folder adds nothing.
  MakeDirs(home_.Path() + "/.steam");
  ASSERT_EQ(symlink(root_.c_str(), (home_.Path() + "/.steam/steam").c_str()), 0);
  // The link is now looked at first and its spelling is the one kept. The real path, still named
  // in the listing, is recognised as the same folder and left out.
  EXPECT_EQ(I_StoreLibraryFolders(), (std::vector<std::string>{home_.Path() + "/.steam/steam", library_}));
}

TEST_F(StoreHomeTest, InstalledApplicationComesBackWithBackslashes) {
  // This call gives the path with forward slashes and no trailing separator; the next one gives
  // the converted form.
  EXPECT_EQ(I_StoreLinuxInstallFolder(7303), library_ + "/steamapps/common/Second Game");
  EXPECT_EQ(I_SteamAppInstallPath(7303), Backslashed(library_ + "/steamapps/common/Second Game"));
  EXPECT_EQ(I_SteamAppInstallPath(7301), "");  // no manifest
  EXPECT_EQ(I_SteamAppInstallPathView(0x20019, 7303), library_ + "/steamapps/common/Second Game");
}

TEST_F(StoreHomeTest, ManifestsThatPointAnywhereElseAreIgnored) {
  struct Case {
    // Some of these name folders that do exist: ".." from the common folder is steamapps, and an
    // empty name is the common folder itself. They must be refused for where they point, not for
    // being missing.
    const char* installdir;
  } cases[] = {{"Missing Game"}, {".."}, {"../../.."}, {"x/../../y"}, {""}};
  for (const Case& c : cases) {
    Write(library_ + "/steamapps/appmanifest_7307.acf", std::string("\"AppState\" { \"installdir\" \"") +
                                                            c.installdir + "\" }");
    EXPECT_EQ(I_SteamAppInstallPath(7307), "") << c.installdir;
  }
}

TEST_F(StoreHomeTest, NoClientNoFolders) {
  // Replaces the fixture's HOME with a folder that was never created; TearDown still restores the
  // value saved at the start.
  setenv("HOME", (home_.Path() + "/nobody").c_str(), 1);
  EXPECT_TRUE(I_StoreLibraryFolders().empty());
  EXPECT_EQ(I_SteamAppInstallPath(7303), "");
  EXPECT_EQ(I_StoreLinuxInstallFolder(-1), "");
}

}  // namespace
