/*
 * Checks the file helpers against real files: environment variables, lookup that ignores case,
 * making folders, masks and listings, opening, saving, bounded reading and whether a path lies
 * inside a folder. Tests that touch the disk build what they need in their own TTempDir. Many
 * paths use backslashes or another letter case on purpose, to show that the helpers resolve them.
 * WriteFile and ReadFile use plain streams, so the results are compared with what is really on the
 * disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Base/m_files.h"
#include "Base/m_stream.h"
#include "support/test_support.h"

namespace {

void WriteFile(const std::string& path, const std::string& data) {
  // The temporary stream closes at the end of the statement, so the data is in the file before the
  // next line runs.
  std::ofstream(path, std::ios::binary) << data;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> Names(const TDStringList& list) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < list.Count(); ++i) v.push_back(list.Get(i));
  return v;
}

}  // namespace

TEST(Files, GetEnvVarIsTrimmedAndBounded) {
  setenv("MOX_TEST_VAR", "  value \t", 1);
  EXPECT_EQ(GetEnvVar("MOX_TEST_VAR"), "value");
  setenv("MOX_TEST_VAR", std::string(3000, 'v').c_str(), 1);
  // Longer values are cut: of 3000 bytes 2047 remain.
  EXPECT_EQ(GetEnvVar("MOX_TEST_VAR").size(), 2047u);
  unsetenv("MOX_TEST_VAR");
  // A variable that isn't set reads as empty, so a caller can't tell it from one set to nothing.
  EXPECT_EQ(GetEnvVar("MOX_TEST_VAR"), "");
}

TEST(Files, FileAndFolderTestsIgnoreCase) {
  TTempDir dir;
  mkdir(dir.File("Data").c_str(), 0755);
  WriteFile(dir.File("Data/tarno.dat"), "12345");
  EXPECT_TRUE(IsFile(dir.Path() + "\\DATA\\TARNO.DAT"));
  EXPECT_FALSE(IsDirectory(dir.Path() + "\\DATA\\TARNO.DAT"));
  EXPECT_TRUE(IsDirectory(dir.Path() + "\\data"));
  EXPECT_FALSE(IsFile(dir.Path() + "\\data"));
  EXPECT_FALSE(IsFile(dir.File("none")));
  EXPECT_EQ(FileSizeByName(dir.Path() + "/DATA/Tarno.Dat"), 5);
  // Size 0 is the answer for a missing file and for a folder, as well as for an empty file, so it
  // doesn't show that a file exists.
  EXPECT_EQ(FileSizeByName(dir.File("none")), 0);
  EXPECT_EQ(FileSizeByName(dir.File("Data")), 0);
  DeleteFileIfExists(dir.Path() + "\\DATA\\TARNO.DAT");
  EXPECT_FALSE(IsFile(dir.File("Data/tarno.dat")));
  DeleteFileIfExists(dir.File("none"));
  DeleteFileIfExists(dir.File("Data"));  // a folder is no file
  EXPECT_TRUE(IsDirectory(dir.File("Data")));
}

TEST(Files, MakeDirAndMakeDirs) {
  TTempDir dir;
  EXPECT_TRUE(MakeDir(dir.File("one")));
  // False means that nothing was made, be it that the folder exists or that its parent is missing.
  // MakeDir makes one level, MakeDirs the whole path.
  EXPECT_FALSE(MakeDir(dir.File("one")));
  EXPECT_FALSE(MakeDir(dir.File("no/such/parent")));
  // The existing folder "one" is used for ONE, while the new parts keep the letters as given,
  // which leads to one/LOGS/Deep. The backslash at the end does no harm.
  MakeDirs(dir.Path() + "\\ONE\\LOGS\\Deep\\");
  EXPECT_TRUE(IsDirectory(dir.File("one/LOGS/Deep")));
  MakeDirs(dir.File("one/LOGS/Deep"));  // exists already: nothing happens
  WriteFile(dir.File("file"), "x");
  MakeDirs(dir.File("file/sub"));  // failure is ignored
  EXPECT_FALSE(IsDirectory(dir.File("file/sub")));
  // ':' is a plain name byte on Linux, not a drive colon.
  MakeDirs(dir.File("x:y/z:"));
  EXPECT_TRUE(IsDirectory(dir.File("x:y/z:")));
}

TEST(Files, MaskMatching) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},   {"*.*", "a.b.c", true},     {"*.*", ".", true},
      {"*.wad", "MAP01.WAD", true}, {"*.wad", "map01.wa", false}, {"map??.wad", "map1.wad", false},
      {"map??.wad", "MAP12.wad", true}, {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false},
      {"name.*", "name", true},  {"*", "", true},            {"?", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileMaskMatches(c.mask, c.name), c.match) << c.mask << " " << c.name;
  EXPECT_EQ(DefaultFileMask(""), "*.*");
  EXPECT_EQ(DefaultFileMask("*.wad"), "*.wad");
}

TEST(Files, ListingsAreSortedAndIncludeFolders) {
  TTempDir dir;
  for (const char* n : {"b.wad", "A.WAD", "c.txt", "a.wad"}) WriteFile(dir.File(n), "x");
  mkdir(dir.File("Sub.wad").c_str(), 0755);
  auto wads = ListMatchingFiles(dir.Path() + "\\*.WAD");
  // The order ignores case, which puts Sub.wad last. By byte values its capital S would come
  // before "a.wad". The folder is listed like a file.
  EXPECT_EQ(Names(*wads), (std::vector<std::string>{"A.WAD", "a.wad", "b.wad", "Sub.wad"}));
  // A path that ends in a slash has no mask and lists everything, with "." and ".." among the
  // names, so a caller that walks the list has to expect them.
  auto all = ListMatchingFiles(dir.Path() + "/");
  EXPECT_EQ(Names(*all),
            (std::vector<std::string>{".", "..", "A.WAD", "a.wad", "b.wad", "c.txt", "Sub.wad"}));
  // The result is the bare name without its folder, or empty when nothing matches.
  EXPECT_EQ(FirstMatchingFile(dir.Path() + "/*.txt"), "c.txt");
  EXPECT_EQ(FirstMatchingFile(dir.Path() + "/*.bsp"), "");
  EXPECT_EQ(ListMatchingFiles(dir.File("missing/*.*"))->Count(), 0);
}

TEST(Files, ListingFindsTheFolderCaseInsensitively) {
  TTempDir dir;
  mkdir(dir.File("data").c_str(), 0755);
  WriteFile(dir.File("data/x.lmp"), "x");
  EXPECT_EQ(FirstMatchingFile(dir.Path() + "\\DATA\\*.LMP"), "x.lmp");
}

TEST(Files, OpenFileRecModes) {
  TTempDir dir;
  // Starts with a value that is no result, to show that a failed call sets the handle to -1.
  int fd = 123;
  EXPECT_FALSE(OpenFileRec(fd, dir.File("new"), 3));
  EXPECT_EQ(fd, -1);
  EXPECT_FALSE(IsFile(dir.File("new")));
  // Modes 1 and 2 need an existing file and don't create one. Mode 0 creates it, and mode 3 is
  // refused.
  EXPECT_FALSE(OpenFileRec(fd, dir.File("new"), 1));
  EXPECT_FALSE(OpenFileRec(fd, dir.File("new"), 2));
  EXPECT_FALSE(IsFile(dir.File("new")));

  ASSERT_TRUE(OpenFileRec(fd, dir.File("new"), 0));
  EXPECT_EQ(write(fd, "abc", 3), 3);
  // The handle from mode 0 can read back what it wrote, so it is open for both.
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  char buf[3];
  EXPECT_EQ(read(fd, buf, 3), 3);
  close(fd);

  ASSERT_TRUE(OpenFileRec(fd, dir.File("NEW"), 1));
  EXPECT_EQ(write(fd, "x", 1), -1);  // read only
  close(fd);
  // Mode 2 writes from the start and keeps the rest: x over the first byte of "abc" leaves "xbc".
  ASSERT_TRUE(OpenFileRec(fd, dir.File("new"), 2));
  EXPECT_EQ(write(fd, "x", 1), 1);
  close(fd);
  EXPECT_EQ(ReadFile(dir.File("new")), "xbc");

  ASSERT_TRUE(OpenFileRec(fd, dir.File("new"), 0));  // truncates
  close(fd);
  EXPECT_EQ(FileSizeByName(dir.File("new")), 0);
  EXPECT_FALSE(OpenFileRec(fd, dir.Path(), 1));  // folders never open
}

TEST(Files, SaveStreamToFileKeepsThePosition) {
  TTempDir dir;
  TDMemoryStream stream;
  stream.Write("hello world", 11);
  // Moved off the start to show that saving writes all 11 bytes and not just those after position
  // 4, and then returns to 4.
  stream.Seek(4, 0);
  EXPECT_TRUE(SaveStreamToFile(stream, dir.File("out.bin")));
  EXPECT_EQ(stream.Position(), 4);
  EXPECT_EQ(ReadFile(dir.File("out.bin")), "hello world");

  TDMemoryStream empty;
  EXPECT_TRUE(SaveStreamToFile(empty, dir.File("empty.bin")));
  EXPECT_TRUE(IsFile(dir.File("empty.bin")));
  // A missing folder isn't created, and the call reports false.
  EXPECT_FALSE(SaveStreamToFile(stream, dir.File("no/folder/out.bin")));
}

TEST(Files, OnlySmallRegularFilesAreReadWhole) {
  TTempDir dir;
  WriteFile(dir.File("small.con"), "printf hi\r\n");
  // One byte above the limit of 100 used below.
  WriteFile(dir.File("big.con"), std::string(101, 'x'));
  WriteFile(dir.File("empty.con"), "");
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // The link is judged by what it points to, so a harmless name ending in .con still counts as a
  // device.
  ASSERT_EQ(symlink("/dev/zero", dir.File("zero.con").c_str()), 0);
  struct TCase {
    std::string name;
    TSmallFileRead result;
    std::string bytes;
  };
  // A pipe with no writer and an endless device would each wait for ever.
  const TCase cases[] = {{dir.File("small.con"), TSmallFileRead::Read, "printf hi\r\n"},
                         {dir.File("empty.con"), TSmallFileRead::Read, ""},
                         {dir.File("big.con"), TSmallFileRead::TooLarge, ""},
                         {dir.File("pipe"), TSmallFileRead::NotRegular, ""},
                         {"/dev/zero", TSmallFileRead::NotRegular, ""},
                         {dir.File("zero.con"), TSmallFileRead::NotRegular, ""},
                         {dir.Path(), TSmallFileRead::NotRegular, ""},
                         {dir.File("missing"), TSmallFileRead::Missing, ""}};
  for (const TCase& c : cases) {
    // The old text has to be gone after each result, also after a refusal, so a caller can't take
    // stale bytes for the file.
    std::string bytes = "old";
    EXPECT_EQ(ReadSmallRegularFile(c.name, 100, bytes), c.result) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
  std::string bytes;
  EXPECT_EQ(ReadSmallRegularFile(dir.File("big.con"), 101, bytes), TSmallFileRead::Read) << "the limit is allowed";
  EXPECT_EQ(bytes, std::string(101, 'x'));
}

TEST(Files, InsideAFolderAlsoAfterItsLinks) {
  TTempDir dir;
  const std::string data = dir.File("DATA");
  MakeDirs(data + "/sub");
  WriteFile(dir.File("Tarno32.cmd"), "-file x.wad\r\n");
  WriteFile(data + "/sub/kept.lmp", "x");
  ASSERT_EQ(symlink(dir.File("Tarno32.cmd").c_str(), (data + "/tocmd").c_str()), 0);
  // The target doesn't exist, so the name looks free, but writing through the link would create a
  // file outside the folder.
  ASSERT_EQ(symlink(dir.File("newfile").c_str(), (data + "/dangling").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path().c_str(), (data + "/up").c_str()), 0);
  ASSERT_EQ(symlink((data + "/sub").c_str(), (data + "/samefolder").c_str()), 0);
  struct TCase {
    std::string name;
    bool inside;
  };
  // Parts that don't exist yet are allowed, as in new/deeper/pal.lmp, so a path can be checked
  // before it is made. The folder itself is not inside itself. DATAX begins with the same letters
  // as DATA but is another folder. Paths that leave by ".." or through a link are refused, while
  // samefolder links back inside and passes.
  const TCase cases[] = {{data + "/pal.lmp", true},
                         {data + "/sub/kept.lmp", true},
                         {data + "/new/deeper/pal.lmp", true},
                         {data + "/samefolder/pal.lmp", true},
                         {data + "\\sub\\pal.lmp", true},
                         {dir.File("data/pal.lmp"), true},
                         {data, false},
                         {data + "/", false},
                         {dir.File("Tarno32.cmd"), false},
                         {data + "/../Tarno32.cmd", false},
                         {data + "/sub/../../Tarno32.cmd", false},
                         {dir.File("DATAX/pal.lmp"), false},
                         {data + "/tocmd", false},
                         {data + "/dangling", false},
                         {data + "/up/Tarno32.cmd", false},
                         {data + "/up/new.lmp", false}};
  for (const TCase& c : cases) EXPECT_EQ(IsInsideFolder(data, c.name), c.inside) << c.name;
  // A slash at the end of the folder's name makes no difference.
  EXPECT_TRUE(IsInsideFolder(data + "/", data + "/pal.lmp"));
  EXPECT_FALSE(IsInsideFolder(dir.File("missing"), dir.File("missing/pal.lmp"))) << "no folder, nothing inside";
}
