/*
 * Exercises the path rules: turning names with backslashes and the wrong case into names that
 * exist on a case-sensitive disk, choosing the program, writable and search folders, and cutting
 * or normalizing path text. The folder tests work on a real temporary folder and set overrides
 * that outlive a call. Tests that change the current folder or the environment put the old state
 * back before they check their results, so that a failed check does not disturb later tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "support/test_support.h"

namespace {

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class PathPolicy : public ::testing::Test {
 protected:
  // The folders set by a test are kept outside the fixture, so without this reset the next test
  // would start from them.
  void TearDown() override { I_ResetPathFolders(); }
  TTempDir dir;
};

}  // namespace

TEST_F(PathPolicy, NativePathConvertsSeparators) {
  EXPECT_EQ(I_NativePath("DATA\\LOGS\\x.txt"), "DATA/LOGS/x.txt");
  EXPECT_EQ(I_NativePath(""), "");
  EXPECT_EQ(I_NativePath(dir.Path() + "\\missing\\"), dir.Path() + "/missing/");
}

TEST_F(PathPolicy, NativePathResolvesCaseOfEachComponent) {
  mkdir(dir.File("data").c_str(), 0755);
  mkdir(dir.File("data/Wads").c_str(), 0755);
  Touch(dir.File("data/Wads/tarno.dat"));
  // Each component is looked up in the folder found so far: DATA gives data, WADS gives Wads
  // inside it, and TARNO.DAT gives tarno.dat.
  EXPECT_EQ(I_NativePath(dir.Path() + "\\DATA\\WADS\\TARNO.DAT"), dir.File("data/Wads/tarno.dat"));
  // Below a missing component the rest is kept as given.
  EXPECT_EQ(I_NativePath(dir.Path() + "/DATA/NEW/Sub/X.TXT"), dir.File("data/NEW/Sub/X.TXT"));
  // A missing leaf keeps its case, so files are created as named.
  EXPECT_EQ(I_NativePath(dir.Path() + "/Data/New.ini"), dir.File("data/New.ini"));
}

TEST_F(PathPolicy, ExactCaseWinsAndSeveralMatchesPickTheFirstInByteOrder) {
  Touch(dir.File("mox.ini"));
  Touch(dir.File("MOX.INI"));
  Touch(dir.File("Mox.ini"));
  EXPECT_EQ(I_NativePath(dir.Path() + "/mox.ini"), dir.File("mox.ini"));
  // No name matches exactly here, so byte order decides: 'M' (77) comes before 'm' (109) and 'O'
  // (79) before 'o' (111), which puts MOX.INI ahead of Mox.ini and mox.ini.
  EXPECT_EQ(I_NativePath(dir.Path() + "/mOX.ini"), dir.File("MOX.INI"));
}

TEST_F(PathPolicy, RelativeNamesResolveAgainstTheCurrentFolder) {
  mkdir(dir.File("Sub").c_str(), 0755);
  Touch(dir.File("Sub/File.Txt"));
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  const std::string resolved = I_NativePath("SUB\\FILE.TXT");
  const std::string dotted = I_NativePath(".\\sub\\..\\SUB\\file.txt");
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(resolved, "Sub/File.Txt");
  // The dot components are passed through, not collapsed, and the names around them still get
  // their case from the disk.
  EXPECT_EQ(dotted, "./Sub/../Sub/File.Txt");
}

TEST_F(PathPolicy, ProgramFolderIsTheExecutablesFolder) {
  const std::string folder = I_ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  char exe[4096];
  // readlink writes no terminating zero, so one byte is left spare and the string below is built
  // from the returned length.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(folder, std::string(exe, n).substr(0, folder.size()));
  I_SetProgramFolder(dir.Path());
  EXPECT_EQ(I_ProgramFolder(), dir.Path() + "/");
  // An empty name drops the override, and the executable's folder is the answer again.
  I_SetProgramFolder("");
  EXPECT_EQ(I_ProgramFolder(), folder);
}

TEST_F(PathPolicy, WritableBaseIsTheProgramFolderWhenWritable) {
  I_SetProgramFolder(dir.Path());
  EXPECT_EQ(I_WritableBaseFolder(), dir.Path() + "/");
  // A folder set explicitly wins over the writable program folder, and the answer gains a closing
  // slash.
  I_SetWritableBaseFolder(dir.File("w"));
  EXPECT_EQ(I_WritableBaseFolder(), dir.File("w/"));
}

TEST_F(PathPolicy, ReadOnlyProgramFolderFallsBackToXdgDataHome) {
  // A program folder that cannot be written (a missing one, so that the test
  // holds for root too).
  I_SetProgramFolder(dir.File("gone"));
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied, because the setenv below may invalidate the pointer from getenv; old itself is used
  // afterwards just to tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
  const std::string base = I_WritableBaseFolder();
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(base, dir.File("xdg/mox/"));
  // The test never made the xdg folder, so the query itself has to create it together with mox
  // below it.
  EXPECT_TRUE(IsDirectory(base));
}

TEST_F(PathPolicy, ReadOnlyProgramFolderWithoutXdgUsesHome) {
  // A program folder that cannot be written (a missing one, so that the test
  // holds for root too).
  I_SetProgramFolder(dir.File("gone"));
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", dir.File("home").c_str(), 1);
  const std::string base = I_WritableBaseFolder();
  // A relative XDG_DATA_HOME is ignored like an unset one.
  setenv("XDG_DATA_HOME", "relative/xdg", 1);
  I_SetProgramFolder(dir.File("gone"));
  const std::string relative = I_WritableBaseFolder();
  setenv("HOME", savedHome.c_str(), 1);
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(base, dir.File("home/.local/share/mox/"));
  // Here too the whole chain home/.local/share/mox is missing beforehand and is made by the query.
  EXPECT_TRUE(IsDirectory(base));
  EXPECT_EQ(relative, base);
}

TEST_F(PathPolicy, DataSearchFoldersHaveNoDuplicates) {
  I_SetProgramFolder(dir.Path());
  I_SetWritableBaseFolder(dir.Path());
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::vector<std::string> folders = I_DataSearchFolders();
  // The root already ends in a slash, and a second one would not match the listed folder.
  const std::string here = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/");
  // Program folder and writable folder are the same here and are listed once, followed by the
  // current folder. With a separate writable folder, further down, there are three entries and it
  // comes last.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], dir.Path() + "/");
  EXPECT_EQ(folders[1], here);
  I_SetWritableBaseFolder(dir.File("w"));
  const std::vector<std::string> three = I_DataSearchFolders();
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2], dir.File("w/"));
}

TEST(PathTexts, NameParts) {
  // The path ends behind the last separator or drive colon, and the extension starts at the last
  // dot of the name alone: in a/b.c/name the dot belongs to a folder, so there is no extension. A
  // dot at the very end counts as the extension ".".
  struct Case {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
  } cases[] = {
      {"DATA\\WADS\\map01.wad", "DATA\\WADS\\", "map01.wad", ".wad"},
      {"C:x.tar.gz", "C:", "x.tar.gz", ".gz"},
      {"a/b.c/name", "a/b.c/", "name", ""},
      {"plain", "", "plain", ""},
      {"dir\\", "dir\\", "", ""},
      {"end.", "", "end.", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractPath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractExt(c.name), c.ext) << c.name;
  }
  EXPECT_EQ(FileNamePart("C:x/y\\z.txt"), "z.txt");
  // Unlike ExtractName, this one does not cut at a drive colon; it needs a slash or backslash.
  EXPECT_EQ(FileNamePart("C:z.txt"), "C:z.txt");
}

TEST(PathTexts, SlashesAndNormalizing) {
  EXPECT_EQ(SlashesToBackslashes("a/b\\c//d"), "a\\b\\c\\\\d");
  EXPECT_EQ(NormalizePath("a/b//c"), "a\\b\\c");
  // SlashesToBackslashes converts one for one and keeps doubled separators, while NormalizePath
  // also joins a run of them into one, even at the start.
  EXPECT_EQ(NormalizePath("\\\\server/\\share\\"), "\\server\\share\\");
  EXPECT_EQ(NormalizePath(""), "");
}

TEST(PathTexts, ExpandFullPath) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string here = cwd;
  EXPECT_EQ(ExpandFullPath("x\\y.txt"), (here == "/" ? "" : here) + "/x/y.txt");
  EXPECT_EQ(ExpandFullPath("/a/./b/../c"), "/a/c");
  EXPECT_EQ(ExpandFullPath("\\a\\b\\"), "/a/b/");
  // Stepping up from the root stays at the root.
  EXPECT_EQ(ExpandFullPath("/.."), "/");
}
