/*
 * Exercises the archive file system from adding files to finding and reading their entries. PACK,
 * WAD and ZIP files feed one table of entries, which are looked up by name or number and read
 * through TPakStream. The later tests join this to the lump directory, which takes over WADs found
 * inside archives, and to names queued before the manager exists. The manager is a global, so
 * tests create it with PAK_InitFileSystem and remove it with PAK_ShutDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_stringlist.h"
#include "lumpdir_fixture.h"
#include "pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "resources/w_addfile.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

using namespace pakfix;

namespace {

class PakManager : public ::testing::Test {
 protected:
  void SetUp() override { PAK_InitFileSystem(); }
  void TearDown() override {
    PAK_ShutDown();
    W_ShutDownFiles();
  }

  // The names come in table order, which lets tests compare the order of adding as well as the
  // names.
  std::vector<std::string> FullNames() {
    std::vector<std::string> names;
    PAK_ForEachEntryName([&names](const std::string& n) { names.push_back(n); });
    return names;
  }

  // Opens the entry by number and sizes the text from the stream. A number outside the table gives
  // size 0 and so an empty string.
  std::string EntryText(int32_t entry) {
    TPakStream s(entry);
    std::string text(static_cast<size_t>(s.Size()), '\0');
    s.Read(text.data(), s.Size());
    return text;
  }

  TTempDir dir;
};

TEST(PakHash, RotatesAndFoldsIntoBuckets) {
  EXPECT_EQ(PAK_NameHash(""), 0u);
  EXPECT_EQ(PAK_NameHash("A"), 65u);
  // The hash is rotated left by 7 bits before the next character joins it: 65 becomes 8320, and 66
  // more makes 8386.
  EXPECT_EQ(PAK_NameHash("AB"), (65u << 7) + 66u);
  // Nine characters rotate the first byte's bits all the way round.
  EXPECT_EQ(PAK_HashBucket(0x80000000u), 0);
  // The hash is folded as a signed number, so -1 lands in bucket 1. A negative bucket would index
  // before the start of the table.
  EXPECT_EQ(PAK_HashBucket(0xFFFFFFFFu), 1);  // -1
  EXPECT_EQ(PAK_HashBucket(8193u), 1);
}

TEST_F(PakManager, SamePathAddsOnceAndFailedPathsAreRemembered) {
  const std::string pak = dir.File("a.pak");
  WriteFile(pak, PackBytes({{"ONE.TXT", "one"}}));
  TCapturePrint print;
  EXPECT_TRUE(pakmanager->AddFile(pak));
  EXPECT_EQ(print.Text(), " adding " + pak + "\r\n");
  // A path that differs in letter case alone must not add the entries a second time, so the count
  // stays 1.
  std::string upper = pak;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  EXPECT_FALSE(pakmanager->AddFile(upper));
  EXPECT_EQ(pakmanager->Count(), 1);

  const std::string missing = dir.File("later.pak");
  EXPECT_FALSE(pakmanager->AddFile(missing));
  // The file exists from here on, yet the second try still answers false, because the first
  // failure recorded the path.
  WriteFile(missing, PackBytes({{"TWO.TXT", "two"}}));
  EXPECT_FALSE(pakmanager->AddFile(missing));
  EXPECT_EQ(pakmanager->Count(), 1);
}

TEST_F(PakManager, UnknownAndTruncatedFilesAnswerFalse) {
  // The cases run from a cut signature and an unknown one to directories that can't be there. In
  // dir.pak the directory starts at 255 and is 64 bytes long, in a file of 12 bytes. neg.wad
  // claims -1 lumps, and bad.wad claims 5 with its directory at 255. The strings with an explicit
  // length need it, as a plain literal would end at its first zero byte.
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"short.pak", "PAC"},
      {"other.pak", "RIFF0000"},
      {"header.pak", "PACK\x10\0\0"},
      {"dir.pak", std::string("PACK\xff\0\0\0\x40\0\0\0", 12)},  // directory past the end
      {"neg.wad", std::string("WAD2\xff\xff\xff\xff\x0c\0\0\0", 12)},
      {"bad.wad", std::string("PWAD\x05\0\0\0\xff\0\0\0", 12)},
  };
  TCapturePrint print;
  for (const auto& c : cases) {
    WriteFile(dir.File(c.name), c.bytes);
    EXPECT_FALSE(pakmanager->AddFile(dir.File(c.name))) << c.name;
  }
  // A refused file must leave nothing behind, not even the entries read before the fault was
  // found.
  EXPECT_EQ(pakmanager->Count(), 0);
}

TEST_F(PakManager, PackEntriesKeepLongNamesAndOpenInPlace) {
  // A PACK name field is 56 bytes wide, so this name fills it and has no closing zero. The reader
  // must stop at the field's width.
  const std::string name56(56, 'N');
  WriteFile(dir.File("a.pak"), PackBytes({{"maps/start.txt", "hello"}, {name56, "full"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("a.pak")));
  ASSERT_EQ(pakmanager->Count(), 2);
  // Names are stored in upper case with backslashes, and filename is the part after the last one.
  EXPECT_EQ(pakmanager->Entry(0).fullname, "MAPS\\START.TXT");
  EXPECT_EQ(pakmanager->Entry(0).filename, "START.TXT");
  EXPECT_EQ(pakmanager->Entry(1).fullname, name56);
  EXPECT_EQ(EntryText(0), "hello");
  EXPECT_EQ(EntryText(1), "full");
}

TEST_F(PakManager, Wad2EntriesUseTheirSizeField) {
  // The second name fills the 16 bytes of a WAD2 name field, again without a closing zero.
  WriteFile(dir.File("t.wad"), Wad2Bytes({{"brick", "0123456789"}, {"sixteen_chars_ab", "x"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("t.wad")));
  ASSERT_EQ(pakmanager->Count(), 2);
  EXPECT_EQ(pakmanager->Entry(0).fullname, "BRICK");
  EXPECT_EQ(pakmanager->Entry(0).size, 10);
  EXPECT_EQ(pakmanager->Entry(1).fullname, "SIXTEEN_CHARS_AB");
  EXPECT_EQ(EntryText(0), "0123456789");
}

TEST_F(PakManager, EntryNamesLeavingTheirFolderAreRefused) {
  // A step to the parent folder, a leading slash and a drive letter are each refused, while two
  // dots inside a name are not a parent step. The refused entries are skipped and the archive
  // itself still counts as added.
  WriteFile(dir.File("a.pak"),
            PackBytes({{"../evil.wad", "x"}, {"/abs.txt", "x"}, {"c:x.txt", "x"}, {"ok..name.txt", "y"}}));
  TCapturePrint print;
  ASSERT_TRUE(pakmanager->AddFile(dir.File("a.pak")));
  EXPECT_EQ(FullNames(), std::vector<std::string>{"OK..NAME.TXT"});
  EXPECT_NE(print.Text().find("../EVIL.WAD is absolute or leaves its folder"), std::string::npos);
}

// Picture lumps between HI_START and HI_END are told by their first bytes.
TEST_F(PakManager, HiresLumpsGetExtensionsByContent) {
  TWadWriter w;
  // BEFORE and AFTER carry PNG bytes but lie outside the markers, so they must not become entries.
  w.AddString("BEFORE", std::string("\x89PNG", 4));
  w.AddSeparator("HI_START");
  struct {
    const char* lump;
    std::string bytes;
  } lumps[] = {
      {"FOO", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"SHORT", "abc"},
      {"BMPIC", "BMx"},
      {"TGAPIC", std::string("\0\0\2", 3)},  // the missing fourth byte counts as 0
      {"JPGPIC", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11)},
  };
  for (const auto& l : lumps) w.AddString(l.lump, l.bytes);
  w.AddSeparator("HI_END");
  w.AddString("AFTER", std::string("\x89PNG", 4));
  ASSERT_TRUE(w.SaveToFile(dir.File("hi.wad")));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("hi.wad")));
  // SHORT matches no picture type and gets no entry. FOO is therefore entry 0 and BMPIC entry 1.
  EXPECT_EQ(FullNames(), (std::vector<std::string>{"FOO.PNG", "BMPIC.BMP", "TGAPIC.TGA", "JPGPIC.JPG"}));
  EXPECT_EQ(EntryText(0), lumps[0].bytes);
}

// Stand-ins for the PCX and column-post readers' tests.
bool FakePCXHeader(const uint8_t* header) { return header[0] == 10; }
// Moves the position of the stream it is handed, so the caller must seek again before its own next
// read.
bool FakePatch(TDStream& file, int32_t position, int32_t size) {
  char first = 0;
  file.Seek(position, 0);
  return size >= 4 && file.Read(&first, 1) == 1 && first == 'P';
}

TEST_F(PakManager, HiresPcxNeedsAWholeHeaderAndPatchesComeLast) {
  // The two tests are global function pointers. The old values are kept here so that later tests
  // find them again.
  const TPakHeaderTest pcx = PAK_IsPCXHeader;
  const TPakLumpTest patch = PAK_IsPatchInFile;
  PAK_IsPCXHeader = FakePCXHeader;
  PAK_IsPatchInFile = FakePatch;
  TWadWriter w;
  w.AddSeparator("HI_START");
  struct {
    const char* lump;
    std::string bytes;
  } lumps[] = {
      {"PCXFULL", "\x0a" + std::string(127, 'x')},
      {"PCXSHORT", "\x0a" + std::string(126, 'x')},  // 127 bytes: no PCX header
      {"PATCHED", "Pxyz"},
      {"TINY", "Pxy"},  // fewer than 4 bytes: not asked
      {"PNGFIRST", "PPNG"},
  };
  for (const auto& l : lumps) w.AddString(l.lump, l.bytes);
  w.AddSeparator("HI_END");
  ASSERT_TRUE(w.SaveToFile(dir.File("hi.wad")));
  // The answer is kept in a variable so that the pointers are restored before ASSERT_TRUE can
  // leave the test.
  const bool added = pakmanager->AddFile(dir.File("hi.wad"));
  PAK_IsPCXHeader = pcx;
  PAK_IsPatchInFile = patch;
  ASSERT_TRUE(added);
  // PNGFIRST also begins with P and would pass FakePatch. Its bytes 1 to 3 spell PNG, and that
  // check comes earlier, so it is named a PNG.
  EXPECT_EQ(FullNames(), (std::vector<std::string>{"PCXFULL.PCX", "PATCHED.PATCH", "PNGFIRST.PNG"}));
}

TEST_F(PakManager, Pk3EntryLinesNameLumps) {
  TWadWriter w;
  // Each line maps a lump to an entry name. Comments and blanks are dropped, so "wall one.png"
  // becomes WALLONE.PNG, and both kinds of line end work. Of the two lines for OTHER the first
  // wins, and BAD is refused for leaving its folder.
  w.AddString("PK3ENTRY",
              "MYLUMP = textures/wall one.png // c\r\n"
              "// only a comment\r\n"
              "OTHER=first.txt\nOTHER=second.txt\n"
              "BAD=../../outside.txt\n");
  w.AddString("MYLUMP", "wall");
  w.AddString("OTHER", "other");
  w.AddString("BAD", "bad");
  ASSERT_TRUE(w.SaveToFile(dir.File("e.wad")));
  TCapturePrint print;
  ASSERT_TRUE(pakmanager->AddFile(dir.File("e.wad")));
  ASSERT_EQ(FullNames(), (std::vector<std::string>{"TEXTURES\\WALLONE.PNG", "FIRST.TXT"}));
  EXPECT_EQ(pakmanager->Entry(0).filename, "WALLONE.PNG");
  EXPECT_EQ(EntryText(0), "wall");
  EXPECT_NE(print.Text().find("PK3ENTRY: the name ../../outside.txt"), std::string::npos);
}

TEST_F(PakManager, FoldersAddByPatternThenSortedName) {
  const std::string sub = dir.File("mods");
  ASSERT_TRUE(Shell(dir.Path(), "mkdir mods"));
  // The capital extension must match the search pattern too, or A.TXT would be missing on a file
  // system that tells case apart.
  WriteFile(sub + "/A.PK3", ZipBytes({{"a.txt", "a"}}));
  WriteFile(sub + "/b.pak", PackBytes({{"b.txt", "b"}}));
  WriteFile(sub + "/c.pak", PackBytes({{"c.txt", "c"}}));
  WriteFile(sub + "/skip.zip", ZipBytes({{"z.txt", "z"}}));
  TCapturePrint print;
  EXPECT_TRUE(PAK_AddFile(sub));
  // All pak files come before the pk3 files, although A sorts before b. The zip extension is not
  // among the folder patterns, so Z.TXT is absent.
  EXPECT_EQ(FullNames(), (std::vector<std::string>{"B.TXT", "C.TXT", "A.TXT"}));
  // The 20 is the 18 characters of " adding directory " plus the line end.
  EXPECT_EQ(print.Text().substr(0, 20 + sub.size()), " adding directory " + sub + "\r\n");
}

TEST_F(PakManager, FindAllListsEveryArchiveAscending) {
  WriteFile(dir.File("1.pak"), PackBytes({{"defs/x.txt", "first"}, {"y.txt", "y"}}));
  WriteFile(dir.File("2.pak"), PackBytes({{"other/X.TXT", "second"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("1.pak")));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("2.pak")));
  // The folder in the request is ignored and the bare file name compared, so entries 0 and 2 match
  // across both archives.
  const auto all = pakmanager->FindAll("any/folder/x.txt");
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ(all->Get(0), 0);
  EXPECT_EQ(all->Get(1), 2);

  // A single read takes the newest entry, while the calls for all files go from oldest to newest.
  // Every text gets a closing line end, and PAK_ReadAllFilesAsText puts one more after each file.
  EXPECT_EQ(PAK_ReadFileAsText("x.txt"), "second\r\n");
  EXPECT_EQ(PAK_ReadAllFilesAsText("X.TXT"), "first\r\n\r\nsecond\r\n\r\n");
  std::vector<std::string> texts;
  EXPECT_EQ(PAK_ForEachTextFile("x.txt", [&texts](const std::string& t) { texts.push_back(t); }), 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"first\r\n", "second\r\n"}));
  EXPECT_EQ(PAK_ReadFileAsText("none.txt"), "");
}

TEST_F(PakManager, TableGrowsInSteps) {
  // The loop number is stored as the position, so finding E512 at 512 shows that lookup by name
  // still reaches the right row after the table has grown. One entry past the first step doubles
  // the capacity.
  for (int32_t i = 0; i < PAK_TABLEGROW + 1; i++) PAK_AddEntry(i, 1, "E" + std::to_string(i), "X");
  EXPECT_EQ(pakmanager->Count(), PAK_TABLEGROW + 1);
  EXPECT_EQ(pakmanager->Capacity(), 2 * PAK_TABLEGROW);
  const auto one = pakmanager->FindAll("E512");
  ASSERT_EQ(one->Count(), 1);
  EXPECT_EQ(pakmanager->Entry(one->Get(0)).position, 512);
}

// Needs both systems at once: the lump directory is set up first and taken down last. The base
// calls must be written out, as these methods replace those of TLumpDirTest.
class PakQueuedWads : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    PAK_InitFileSystem();
  }
  void TearDown() override {
    PAK_ShutDown();
    TLumpDirTest::TearDown();
  }

  // Builds a WAD in memory with one lump whose content is its own name, so reading a lump tells
  // which WAD it came from. The size is passed along because the bytes contain zeros.
  static std::string WadBytes(const std::string& lump) {
    TWadWriter w;
    w.AddString(lump, lump);
    TDMemoryStream bytes;
    w.SaveToStream(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
  }

  TTempDir dir;
};

// WADs inside PACK and ZIP archives join the lump directory after its files;
// a WAD that a WAD names through PK3ENTRY does not.
TEST_F(PakQueuedWads, ArchiveWadsLoadAfterTheListedFiles) {
  WriteFile(dir.File("base.wad"), WadBytes("BASE"));
  WriteFile(dir.File("outer.pak"), PackBytes({{"maps/inner.wad", WadBytes("INNER")}, {"notes.txt", "n"}}));
  WriteFile(dir.File("z.pk3"), ZipBytes({{"sub/zipped.wad", WadBytes("ZIPPED")}}));
  TWadWriter named;
  named.AddString("PK3ENTRY", "NESTED=nested.wad");
  named.AddString("NESTED", WadBytes("NESTLUMP"));
  ASSERT_TRUE(named.SaveToFile(dir.File("named.wad")));

  TCapturePrint quiet;
  for (const char* archive : {"outer.pak", "z.pk3", "named.wad"})
    ASSERT_TRUE(pakmanager->AddFile(dir.File(archive))) << archive;
  TDStringList files;
  files.Add(dir.File("base.wad"));
  // The archives must be added before this call, which appends the WADs queued from them. Lump 0
  // is then BASE, and INNER and ZIPPED follow in the order of their archives. A result of 4 would
  // mean that NESTLUMP had been loaded too.
  ASSERT_EQ(W_InitMultipleFiles(files), 3);
  for (int32_t i = 0; i < 3; i++)
    EXPECT_EQ(char8tostring(W_GetNameForNum(i)), (std::vector<std::string>{"BASE", "INNER", "ZIPPED"})[i]);
  EXPECT_EQ(LumpText(1), "INNER");
  EXPECT_EQ(LumpText(2), "ZIPPED");
}

// A -file WAD goes to both the archive file system and the lump directory;
// a damaged one is reported once, by the lump directory.
TEST_F(PakQueuedWads, ADamagedWadIsReportedOnce) {
  const std::string bad = dir.File("bad.wad");
  WriteFile(bad, std::string("PWAD\x05\0\0\0\xff\0\0\0", 12));
  TCapturePrint print;
  EXPECT_FALSE(PAK_AddFile(bad));
  // The archive side answers false without a word, since the same path goes to the lump directory
  // next and is reported there.
  EXPECT_EQ(print.Text(), "");
  TDStringList files;
  files.Add(bad);
  EXPECT_EQ(W_InitMultipleFiles(files), 0);
  const std::string warning = "I_Warning: W_AddFile(): WAD file " + bad;
  const size_t first = print.Text().find(warning);
  ASSERT_NE(first, std::string::npos) << print.Text();
  EXPECT_EQ(print.Text().find("I_Warning", first + 1), std::string::npos) << print.Text();
}

TEST(PakPending, NamesAndEntriesWaitForTheManager) {
  TTempDir dir;
  WriteFile(dir.File("q.pak"), PackBytes({{"queued.txt", "q"}}));
  WriteFile(dir.File("data.bin"), "0123456789");
  // With no manager yet, the file name is queued and the answer is false. That false does not mean
  // the file was bad.
  EXPECT_FALSE(PAK_AddFile(dir.File("q.pak")));
  PAK_AddEntry(2, 3, "title.png", dir.File("data.bin"));
  EXPECT_EQ(pakmanager, nullptr);

  // Starting the system takes in the queued entries but not the queued files, which wait for
  // PAK_AddPendingFiles. The explicit entry is therefore number 0 and QUEUED.TXT number 1.
  PAK_InitFileSystem();
  ASSERT_NE(pakmanager, nullptr);
  EXPECT_EQ(pakmanager->Count(), 1);  // the explicit entry only
  PAK_AddPendingFiles();
  ASSERT_EQ(pakmanager->Count(), 2);
  EXPECT_EQ(pakmanager->Entry(1).fullname, "QUEUED.TXT");

  TPakStream title("title.png", "", nullptr, 1);
  ASSERT_EQ(title.IOResult(), 0);
  // The entry was given as position 2 and size 3 in data.bin, so it covers the bytes "234" of
  // "0123456789".
  EXPECT_EQ(title.Size(), 3);
  char buf[3];
  EXPECT_EQ(title.Read(buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "234");
  PAK_ShutDown();
  EXPECT_EQ(pakmanager, nullptr);
}

}  // namespace
