/*
 * Drives the WAD reader and the directory function beneath it with files and buffers whose bytes
 * are built by hand, so every expected offset can be worked out independently. The fixture writes
 * bytes into a temporary folder, opens them through one shared reader and compares names, lookups,
 * contents and printed warnings. Each failed open is made while another file is open, which shows
 * that a refusal also drops the earlier directory. The last three tests call the directory
 * functions on memory streams or bare headers, with no reader involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/w_wadreader.h"
#include "resources/wad_bytes.h"
#include "support/test_support.h"

namespace {

// Members are destroyed in reverse order of declaration, so the reader goes before the temporary
// folder that holds the files it opened.
class WadReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  // Returns a lump as text so it can be compared with a literal. A failed read is recorded as a
  // failure here, but the test carries on.
  std::string Entry(int32_t index) {
    std::vector<uint8_t> data;
    EXPECT_TRUE(reader.ReadEntry(index, data));
    return std::string(data.begin(), data.end());
  }

  TTempDir dir;
  TWadReader reader;
};

TEST_F(WadReaderTest, ReadsNamesAndLumps) {
  reader.OpenWadFile(Write("a.wad", RawWad("IWAD", {{"FIRST", "one"},
                                                     {"MARK", ""},
                                                     {"FIRST", "two"},
                                                     {"EIGHTCHR", "8"}})));
  ASSERT_EQ(reader.NumEntries(), 4);
  EXPECT_EQ(reader.EntryName(0), "FIRST");
  EXPECT_EQ(reader.EntryName(3), "EIGHTCHR");
  // Index 4 is one past the last of four entries. Both out-of-range directions must give an empty
  // name rather than read outside the directory.
  EXPECT_EQ(reader.EntryName(4), "");
  EXPECT_EQ(reader.EntryName(-1), "");

  // The last of two equal names; the query is upper-cased.
  EXPECT_EQ(reader.EntryNumber("first"), 2);
  EXPECT_EQ(reader.EntryNumber("EIGHTCHR"), 3);
  // The first eight characters equal a stored name, so this fails if the query is cut to eight
  // before comparing. The next line checks the opposite case, a query that is only a prefix of a
  // stored name.
  EXPECT_EQ(reader.EntryNumber("EIGHTCHRS"), -1);
  EXPECT_EQ(reader.EntryNumber("FIRS"), -1);
  EXPECT_EQ(reader.EntryNumber("NONE"), -1);

  EXPECT_EQ(Entry(0), "one");
  EXPECT_EQ(Entry(1), "");
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ReadEntryByName("First", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "two");
  EXPECT_FALSE(reader.ReadEntry(4, data));
  EXPECT_FALSE(reader.ReadEntry(-1, data));
  EXPECT_FALSE(reader.ReadEntryByName("NONE", data));
}

TEST_F(WadReaderTest, StoredNamesAreNotUpperCased) {
  // The explicit length of 8 keeps the bytes behind the NUL. They reach the file's name field, yet
  // the name read back must stop at the NUL.
  std::string name("low\0junk", 8);
  reader.OpenWadFile(Write("b.wad", RawWad("PWAD", {{"low", "x"}, {name, "y"}})));
  ASSERT_EQ(reader.NumEntries(), 2);
  EXPECT_EQ(reader.EntryName(0), "low");
  EXPECT_EQ(reader.EntryName(1), "low");
  // The query becomes LOW while the stored name stays low, so a lump stored in lower case cannot
  // be found by name, even with its exact spelling.
  EXPECT_EQ(reader.EntryNumber("low"), -1);
}

TEST_F(WadReaderTest, CloseAndFailedReopenLeaveNothing) {
  const std::string good = Write("good.wad", RawWad("PWAD", {{"A", "a"}}));
  reader.OpenWadFile(good);
  ASSERT_EQ(reader.NumEntries(), 1);
  EXPECT_EQ(reader.FileName(), good);
  // An empty path keeps what is open.
  reader.OpenWadFile("");
  EXPECT_EQ(reader.NumEntries(), 1);

  TCapturePrint print;
  // Unlike the empty path above, a path that names no file closes the current WAD before the open
  // fails, so the count drops from 1 to 0.
  reader.OpenWadFile(dir.File("missing.wad"));
  EXPECT_EQ(print.Text(), "I_Warning: TWadReader.OpenWadFile(): Can not find WAD file " +
                              dir.File("missing.wad") + "\r\n");
  EXPECT_EQ(reader.NumEntries(), 0);
  std::vector<uint8_t> data;
  EXPECT_FALSE(reader.ReadEntry(0, data));

  reader.OpenWadFile(good);
  reader.Close();
  EXPECT_EQ(reader.NumEntries(), 0);
  EXPECT_FALSE(reader.ReadEntry(0, data));
}

struct TBadWad {
  const char* what;
  std::string bytes;
  // Text expected somewhere in the first warning. For a bad lump it holds the index and the start
  // of the name.
  const char* detail;  // the extra reason line, or null when only the invalid-file warning shows
};

TEST_F(WadReaderTest, RejectsDamagedAndForeignFiles) {
  // A 16-byte entry and one data byte. Behind a 12-byte header the data sits at 12 + 16 = 28 and
  // the file ends at 29, so each case below spoils one value of an otherwise valid 29-byte file. A
  // directory at 20 would need bytes up to 36, and a lump of size 2 at 28 would end at 30. The
  // size 0x7FFFFFF0 added to 28 gives 0x8000000C, which no longer fits a signed 32-bit sum.
  const std::string lumpA = RawEntry({28, 1, "A"}) + "a";
  const TBadWad cases[] = {
      {"empty file", "", nullptr},
      {"short header", "PWAD\x01", nullptr},
      {"text file", "This is not a WAD file at all.\r\n", nullptr},
      {"DWAD", RawHeader("DWAD", 1, 12) + lumpA, nullptr},
      {"no lumps", RawHeader("PWAD", 0, 12), nullptr},
      {"negative count", RawHeader("PWAD", -5, 12) + lumpA, nullptr},
      {"directory at the end", RawHeader("PWAD", 1, 29) + lumpA, "directory"},
      {"directory past the end", RawHeader("PWAD", 1, 20) + lumpA, "directory"},
      {"huge count", RawHeader("PWAD", 0x7FFFFFFF, 12) + lumpA, "directory"},
      {"negative directory", RawHeader("PWAD", 1, -16) + lumpA, "directory"},
      {"lump past the end", RawHeader("PWAD", 1, 12) + RawEntry({28, 2, "A"}) + "a", "lump #0 (A"},
      {"lump overflows int32", RawHeader("PWAD", 1, 12) + RawEntry({28, 0x7FFFFFF0, "A"}) + "a",
       "lump #0 (A"},
      {"negative position", RawHeader("PWAD", 1, 12) + RawEntry({-4, 1, "A"}) + "a", "lump #0 (A"},
      {"negative size", RawHeader("PWAD", 1, 12) + RawEntry({28, -1, "A"}) + "a", "lump #0 (A"},
  };
  for (const TBadWad& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("bad.wad", c.bytes);
    // A good file is opened first so that the checks at the end of the loop prove its entry OK is
    // gone. The capture starts after this open, so it holds only what the bad file prints.
    reader.OpenWadFile(Write("ok.wad", RawWad("PWAD", {{"OK", "ok"}})));
    TCapturePrint print;
    reader.OpenWadFile(path);
    const std::string invalid = "I_Warning: TWadReader.OpenWadFile(): Invalid WAD file " + path + "\r\n";
    if (c.detail) {
      // A warning that names the file and the fault, then the invalid-file warning.
      ASSERT_TRUE(print.Text().ends_with(invalid)) << print.Text();
      // The assertion above must stop the test on a mismatch: with text shorter than the expected
      // ending, this unsigned subtraction would wrap around.
      const std::string first = print.Text().substr(0, print.Text().size() - invalid.size());
      EXPECT_TRUE(first.starts_with("I_Warning: ")) << first;
      EXPECT_NE(first.find(path), std::string::npos) << first;
      EXPECT_NE(first.find(c.detail), std::string::npos) << first;
    } else {
      EXPECT_EQ(print.Text(), invalid);
    }
    EXPECT_EQ(reader.NumEntries(), 0);
    EXPECT_EQ(reader.EntryNumber("OK"), -1);
    std::vector<uint8_t> data;
    EXPECT_FALSE(reader.ReadEntry(0, data));
  }
}

TEST_F(WadReaderTest, ReadEntryFailsWhenTheFileShrank) {
  const std::string path = Write("shrink.wad", RawWad("PWAD", {{"A", "abcdef"}}));
  reader.OpenWadFile(path);
  ASSERT_EQ(reader.NumEntries(), 1);
  // The directory taken at opening gives A six bytes at offset 28. The rewritten file is 12 + 16 +
  // 1 = 29 bytes long, so only one of them is left and the read must report failure instead of
  // returning a short lump.
  WriteFileBytes(path, RawWad("PWAD", {{"A", "a"}}).substr(0, 30));
  std::vector<uint8_t> data;
  EXPECT_FALSE(reader.ReadEntry(0, data));
}

// The directory reader the lump directory uses on any stream.
TEST(WadDirectory, ReadsAnyIdentificationAndKeepsRawNames) {
  std::string bytes = RawWad("XYZW", {{std::string("abc\0tail", 8), "123"}, {"B", ""}});
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Moves the stream off its start. The header values below come out right only if the function
  // goes to offset 0 itself.
  stream.Seek(7, 0);
  wadinfo_t header;
  std::vector<filelump_t> dir;
  EXPECT_EQ(W_ReadWadDirectory(stream, "mem.wad", header, dir), "");
  // Reading succeeds with an unknown identification, so a caller that cares about the kind of file
  // has to make this check itself.
  EXPECT_FALSE(W_IsWadIdentification(header, true));
  EXPECT_EQ(header.numlumps, 2);
  EXPECT_EQ(header.infotableofs, 12);
  ASSERT_EQ(dir.size(), 2u);
  // Two entries end at 12 + 2 * 16 = 44, where the first lump starts. Its three bytes put the
  // empty second lump at 47.
  EXPECT_EQ(dir[0].filepos, 44);
  EXPECT_EQ(dir[0].size, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dir[0].name.c), 8), std::string("abc\0tail", 8));
  EXPECT_EQ(dir[1].filepos, 47);
  EXPECT_EQ(dir[1].size, 0);
}

TEST(WadDirectory, ReasonNamesTheFileAndEmptiesTheDirectory) {
  // The header promises three entries, which would end at 12 + 48 = 60, but the buffer stops at 28
  // after one.
  std::string bytes = RawHeader("PWAD", 3, 12) + RawEntry({0, 1, "A"});
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  wadinfo_t header;
  // Starts with five entries so that the final check shows the failure clears old contents, not
  // merely that nothing was added.
  std::vector<filelump_t> dir(5);
  const std::string reason = W_ReadWadDirectory(stream, "DATA\\broken.wad", header, dir);
  EXPECT_NE(reason.find("DATA\\broken.wad"), std::string::npos);
  EXPECT_TRUE(dir.empty());
}

TEST(WadDirectory, IdentificationSets) {
  const struct {
    const char* id;
    bool plain, withDWAD;
  } cases[] = {{"IWAD", true, true}, {"PWAD", true, true}, {"DWAD", false, true},
               {"pwad", false, false}, {"PWA\0", false, false}};
  for (const auto& c : cases) {
    wadinfo_t header;
    // Copies exactly four bytes, as the identification has no terminator. This also lets the PWA
    // case carry its NUL into the comparison.
    std::memcpy(header.identification, c.id, 4);
    EXPECT_EQ(W_IsWadIdentification(header, false), c.plain) << c.id;
    EXPECT_EQ(W_IsWadIdentification(header, true), c.withDWAD) << c.id;
  }
}

}  // namespace
