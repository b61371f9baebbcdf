/*
 * Opens streams by name or by number and checks which source answers, how seeking and reading
 * behave, and what IOResult reports. A name is tried on disk first and then among the archive
 * entries, with the mode and the preference folders deciding between entries. Stored entries are
 * read inside their archive file, while ZIP entries end strictly at their own size. IOResult is 0
 * after success and 1 after a failed open, seek or write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "resources/w_addfile.h"
#include "support/test_support.h"

using namespace pakfix;

namespace {

class PakStream : public ::testing::Test {
 protected:
  void SetUp() override { PAK_InitFileSystem(); }
  void TearDown() override {
    PAK_ShutDown();
    W_ShutDownFiles();
  }

  void AddPak(const std::string& file, const std::vector<TItem>& items) {
    WriteFile(dir.File(file), PackBytes(items));
    ASSERT_TRUE(pakmanager->AddFile(dir.File(file)));
  }

  // Expects a stream still at its start, since it asks for Size bytes from the current position.
  static std::string ReadAll(TPakStream& s) {
    std::string text(static_cast<size_t>(s.Size()), '\0');
    EXPECT_EQ(s.Read(text.data(), s.Size()), s.Size());
    return text;
  }

  TCapturePrint print;
  TTempDir dir;
};

TEST_F(PakStream, DiskFileWinsInEveryMode) {
  const std::string disk = dir.File("winner.txt");
  WriteFile(disk, "disk");
  // The leading slash is cut off because absolute entry names are refused when an archive is
  // added. The entry otherwise has the same path as the disk file.
  AddPak("a.pak", {{disk.substr(1), "entry"}, {"winner.txt", "entry"}});
  for (uint8_t mode = 0; mode <= 3; mode++) {
    TPakStream s(disk, "", nullptr, mode);
    ASSERT_EQ(s.IOResult(), 0) << int(mode);
    // An entry number of -1 marks a stream that reads a disk file.
    EXPECT_EQ(s.EntryNumber(), -1);
    EXPECT_EQ(ReadAll(s), "disk");
  }
  TPakStream infolder("winner.txt", dir.Path(), nullptr, 1);
  EXPECT_EQ(infolder.EntryNumber(), -1);
  EXPECT_EQ(ReadAll(infolder), "disk");
}

TEST_F(PakStream, PreferenceFoldersRankEntries) {
  // The order of the preference list counts before age, so TARNO beats TARNO1 whichever archive is
  // newer. The folder is compared with its closing backslash, which keeps TARNO from matching
  // TARNO1, and it may stand deeper in the path, as in MODS\TARNO.
  struct {
    std::vector<std::string> older, newer;
    std::string expect;
  } cases[] = {
      {{"tarno1/sky.png"}, {"tarno/sky.png"}, "TARNO\\SKY.PNG"},
      {{"tarno/sky.png"}, {"tarno1/sky.png"}, "TARNO\\SKY.PNG"},
      {{"mods/tarno/sky.png"}, {"other/sky.png"}, "MODS\\TARNO\\SKY.PNG"},  // rank 2
      {{"other/sky.png"}, {"more/sky.png"}, "MORE\\SKY.PNG"},               // equal: the newer
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    // A fresh manager for each case keeps the SKY.PNG entries of earlier cases out of the ranking.
    PAK_ShutDown();
    PAK_InitFileSystem();
    const auto& c = cases[i];
    std::vector<TItem> older, newer;
    for (const auto& n : c.older) older.push_back({n, n});
    for (const auto& n : c.newer) newer.push_back({n, n});
    AddPak("o" + std::to_string(i) + ".pak", older);
    AddPak("n" + std::to_string(i) + ".pak", newer);
    for (uint8_t mode : {2, 3}) {
      TPakStream s("textures/sky.png", "", "tarno, tarno1", mode);
      ASSERT_EQ(s.IOResult(), 0);
      EXPECT_EQ(pakmanager->Entry(s.EntryNumber()).fullname, c.expect) << i;
    }
  }
}

TEST_F(PakStream, FullNameIsNotNormalisedButThePathFallbackFinds) {
  AddPak("a.pak", {{"maps/a.wad", "maps"}});
  AddPak("b.pak", {{"other/a.wad", "other"}});
  // The full name matches in any letter case, but its separator must already be a backslash.
  TPakStream exact("MAPS\\a.wad", "", nullptr, 0);
  EXPECT_EQ(ReadAll(exact), "maps");
  TPakStream slashed("maps/a.wad", "", nullptr, 0);  // by path: the newest A.WAD
  EXPECT_EQ(ReadAll(slashed), "other");
  TPakStream byfile("deep/dir/a.wad", "", nullptr, 1);
  EXPECT_EQ(ReadAll(byfile), "other");
  TPakStream folder("a.wad", "MAPS", nullptr, 1);  // the folder part is not compared
  EXPECT_EQ(ReadAll(folder), "other");
  TPakStream none("", "", nullptr, 1);
  EXPECT_EQ(none.IOResult(), 1);
}

TEST_F(PakStream, StoredEntriesReadInPlace) {
  AddPak("a.pak", {{"first.txt", "0123456789"}, {"second.txt", "ABCDEF"}});
  TPakStream s("first.txt", "", nullptr, 1);
  ASSERT_EQ(s.IOResult(), 0);
  EXPECT_EQ(s.Size(), 10);
  EXPECT_EQ(s.Seek(4, 0), 4);
  EXPECT_EQ(s.Position(), 4);
  // From the end, the offset counts backwards and is given as a positive number: 10 - 2 = 8.
  EXPECT_EQ(s.Seek(2, 2), 8);
  char buf[6];
  // Reads are not cut at the entry's end: callers read at most Size bytes.
  EXPECT_EQ(s.Read(buf, 6), 6);
  // Two bytes remain in the first entry, and the other four come from second.txt, which lies right
  // behind it in the archive. The position becomes 14, past the size of 10, without an error.
  EXPECT_EQ(std::string(buf, 6), "89ABCD");
  EXPECT_EQ(s.Position(), 14);
  EXPECT_EQ(s.IOResult(), 0);
}

TEST_F(PakStream, ZipEntriesSeekWithinTheirSize) {
  WriteFile(dir.File("z.pk3"), ZipBytes({{"data/z.txt", std::string(1000, 'z') + "END"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("z.pk3")));
  TPakStream s("z.txt", "", nullptr, 1);
  ASSERT_EQ(s.IOResult(), 0);
  ASSERT_EQ(s.Size(), 1003);
  EXPECT_EQ(s.Seek(3, 2), 1000);
  char buf[8];
  EXPECT_EQ(s.Read(buf, 8), 3);
  EXPECT_EQ(std::string(buf, 3), "END");
  // Seeking to the end is allowed. One byte further, the call returns the wanted 1004 but sets
  // IOResult to 1 and leaves the position at 1003.
  EXPECT_EQ(s.Seek(1003, 0), 1003);
  EXPECT_EQ(s.IOResult(), 0);
  EXPECT_EQ(s.Seek(1004, 0), 1004);
  EXPECT_EQ(s.IOResult(), 1);
  EXPECT_EQ(s.Position(), 1003);
  EXPECT_EQ(s.Seek(-1, 0), -1);
  EXPECT_EQ(s.IOResult(), 1);
}

TEST_F(PakStream, WritesAreRefused) {
  WriteFile(dir.File("disk.txt"), "disk");
  WriteFile(dir.File("z.pk3"), ZipBytes({{"z.txt", "zip"}}));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("z.pk3")));
  TPakStream disk(dir.File("disk.txt"), "", nullptr, 0);
  TPakStream zip("z.txt", "", nullptr, 1);
  TPakStream missing("missing.txt", "", nullptr, 1);
  EXPECT_EQ(missing.IOResult(), 1);
  for (TPakStream* s : {&disk, &zip, &missing}) {
    print.Clear();
    EXPECT_EQ(s->Write("abc", 3), 0);
    EXPECT_EQ(s->IOResult(), 1);
    EXPECT_EQ(print.Text(), "I_Warning: TPakStream::Write(): Pak managment is read-only\r\n");
  }
  // A stream that never opened returns 0 before it touches the buffer, so even a null pointer is
  // accepted here.
  EXPECT_EQ(missing.Read(nullptr, 10), 0);
  EXPECT_EQ(ReadAll(disk), "disk");
}

TEST_F(PakStream, EntriesOpenByNumber) {
  AddPak("a.pak", {{"one.txt", "1"}});
  TPakStream one(0);
  EXPECT_EQ(one.IOResult(), 0);
  EXPECT_EQ(ReadAll(one), "1");
  // With one entry in the table, -1 and 1 are the nearest numbers on either side of the valid
  // range.
  for (int32_t bad : {-1, 1}) {
    TPakStream s(bad);
    EXPECT_EQ(s.IOResult(), 1);
    EXPECT_EQ(s.Size(), 0);
  }
  // An archive that has gone away fails the open without trying other entries.
  std::remove(dir.File("a.pak").c_str());
  // The table still lists the entry, so the name is found and the failure comes from opening the
  // archive.
  TPakStream gone("one.txt", "", nullptr, 1);
  EXPECT_EQ(gone.IOResult(), 1);
}

TEST(PakSplitFolders, SplitsAtBlanksAndCommas) {
  // Empty parts between separators are dropped, and a tab counts as a blank. Each folder ends in
  // exactly one backslash, so the one already on tarno1 is not doubled. A slash inside a folder
  // stays a slash.
  const auto list = PAK_SplitFolders(" tarno, tarno1\\ ,,\tmods/x ");
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ((*list)[0], "TARNO\\");
  EXPECT_EQ((*list)[1], "TARNO1\\");
  EXPECT_EQ((*list)[2], "MODS/X\\");
  EXPECT_EQ(PAK_SplitFolders("  ,  ")->Count(), 0);
}

}  // namespace
