/*
 * Reads ZIP archives made by the zip command and by ZipBytes, and compares the unpacked entries
 * with their source. TZipFile lists entries from the central directory when it can be read, and
 * otherwise walks the local headers from the front. Damaged or forged archives must lose the bad
 * entries without losing the good ones that can still be reached. The last test calls ZDecompress2
 * directly, the routine whose warning appears when an entry's deflate data is corrupt.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"
#include "resources/w_addfile.h"
#include "support/test_support.h"

using namespace pakfix;

namespace {

std::string AsText(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

// Binary mode keeps line ends as they are. A file that can't be opened gives an empty string, not
// an error.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text that deflates well but not trivially.
std::string SampleText(int lines) {
  std::string text;
  for (int i = 0; i < lines; i++) text += "line " + std::to_string(i * 7919 % 1000) + " of the sample\n";
  return text;
}

class ZipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Shell(dir.Path(), "mkdir -p src/textures src/maps"));
    // The three files cover a text worth deflating, a single byte and no bytes at all.
    WriteFile(dir.File("src/textures/wall.txt"), SampleText(400));
    WriteFile(dir.File("src/maps/tiny.txt"), "x");
    WriteFile(dir.File("src/empty.txt"), "");
  }

  // Looks entries up with changed case and separators. The same buffer serves every entry, and the
  // empty file comes last, so bytes left from the one before would show.
  void ExpectContents(const std::string& zipname) {
    TZipFile zip(dir.File(zipname));
    std::vector<uint8_t> data;
    struct {
      const char* entry;
      const char* file;
    } files[] = {{"textures/wall.txt", "src/textures/wall.txt"},
                 {"MAPS\\TINY.TXT", "src/maps/tiny.txt"},
                 {"empty.txt", "src/empty.txt"}};
    for (const auto& f : files) {
      ASSERT_TRUE(zip.GetFileByName(f.entry, data)) << zipname << " " << f.entry;
      EXPECT_EQ(AsText(data), FileBytes(dir.File(f.file))) << zipname << " " << f.entry;
    }
    EXPECT_FALSE(zip.GetFileByName("missing.txt", data));
    // Count is one past the last valid index.
    EXPECT_FALSE(zip.GetFile(zip.Count(), data));
  }

  TCapturePrint print;
  TTempDir dir;
};

TEST_F(ZipFiles, ArchivesOfDebiansZipRead) {
  // The variants are deflated, stored, fast deflate and an archive written to a pipe. They need
  // the zip program on the machine that runs the tests.
  const char* commands[] = {
      "zip -q -r ../plain.zip textures maps empty.txt",
      "zip -q -0 -r ../stored.zip textures maps empty.txt",
      "zip -q -1 -r ../fast.zip textures maps empty.txt",  // general-purpose flag bit 2
      "zip -q -r - textures/wall.txt maps empty.txt | cat > ../piped.zip",
  };
  for (const char* c : commands) ASSERT_TRUE(Shell(dir.File("src"), c)) << c;
  // Streamed through a pipe, zip cannot seek back: sizes follow the data.
  const std::string piped = FileBytes(dir.File("piped.zip"));
  ASSERT_GE(piped.size(), 30u);
  // Byte 6 holds the low half of the general-purpose flags, and the bit of value 8 says that the
  // sizes follow the data. The length check before it covers a whole local header of 30 bytes.
  EXPECT_TRUE(piped[6] & 8);
  for (const char* z : {"plain.zip", "stored.zip", "fast.zip", "piped.zip"}) ExpectContents(z);
  EXPECT_EQ(print.Text(), "");
}

TEST_F(ZipFiles, LocalHeadersAreReadWithoutACentralDirectory) {
  const std::string wall = SampleText(100);
  WriteFile(dir.File("local.zip"), ZipBytes({{"Textures/Wall.txt", wall},
                                             {"raw.bin", "stored", false},
                                             {"", "", false},  // a nameless header is skipped by its 30 bytes
                                             {"last.txt", "last", true, 2}},
                                            false));
  TZipFile zip(dir.File("local.zip"));
  // Four headers were written, but the nameless one is not listed. Finding last.txt behind it
  // shows that the walk went on.
  ASSERT_EQ(zip.Count(), 3);
  EXPECT_EQ(zip.GetFileName(0), "TEXTURES\\WALL.TXT");
  std::vector<uint8_t> data;
  ASSERT_TRUE(zip.GetFile(0, data));
  EXPECT_EQ(AsText(data), wall);
  ASSERT_TRUE(zip.GetFile(1, data));
  EXPECT_EQ(AsText(data), "stored");
  EXPECT_FALSE(zip.Info(1).packed);
  ASSERT_TRUE(zip.GetFileByName("last.txt", data));
  EXPECT_EQ(AsText(data), "last");
}

TEST_F(ZipFiles, DataDescriptorsNeedTheCentralDirectory) {
  const std::vector<TZipItem> items = {
      {"first.txt", "first"}, {"streamed.txt", "streamed", true, 0, true}, {"after.txt", "after"}};
  WriteFile(dir.File("cd.zip"), ZipBytes(items, true));
  WriteFile(dir.File("nocd.zip"), ZipBytes(items, false));
  TZipFile withdir(dir.File("cd.zip"));
  ASSERT_EQ(withdir.Count(), 3);
  std::vector<uint8_t> data;
  ASSERT_TRUE(withdir.GetFileByName("after.txt", data));
  EXPECT_EQ(AsText(data), "after");
  EXPECT_EQ(print.Text(), "");

  TZipFile local(dir.File("nocd.zip"));
  // Without a directory the size of streamed.txt is unknown, and with it the place of the next
  // header. The walk has to stop there, so after.txt is lost as well.
  EXPECT_EQ(local.Count(), 1);
  EXPECT_NE(print.Text().find("STREAMED.TXT keeps its sizes in a data descriptor only"),
            std::string::npos);
}

// Sizes in the local header and a descriptor with its signature after the
// data: the scan must skip 16 bytes, not 12, to find the next header.
TEST_F(ZipFiles, SignedDataDescriptorsAreSkippedWhole) {
  const std::string text = SampleText(30);
  WriteFile(dir.File("signed.zip"),
            ZipBytes({{"signed.txt", text, true, 0, false, -1, false, true},
                      {"stored.txt", "stored", false, 0, false, -1, false, true},
                      {"after.txt", "after"}},
                     false));
  TZipFile zip(dir.File("signed.zip"));
  // The last entry is the one that tells: with 12 bytes skipped, the walk would stand on the final
  // descriptor field, 4 bytes short of the next header.
  ASSERT_EQ(zip.Count(), 3);
  std::vector<uint8_t> data;
  ASSERT_TRUE(zip.GetFileByName("signed.txt", data));
  EXPECT_EQ(AsText(data), text);
  ASSERT_TRUE(zip.GetFileByName("stored.txt", data));
  EXPECT_EQ(AsText(data), "stored");
  ASSERT_TRUE(zip.GetFileByName("after.txt", data));
  EXPECT_EQ(AsText(data), "after");
  EXPECT_EQ(print.Text(), "");
}

// A central directory that cannot be read whole must not hide the entries
// the local headers still describe.
TEST_F(ZipFiles, DamagedCentralDirectoriesFallBackToTheLocalHeaders) {
  const std::string good = ZipBytes({{"one.txt", "first"}, {"two.wad", "second", false}});
  // The end record is 22 bytes long when it carries no comment. The offsets below count from its
  // start.
  const size_t end = good.size() - 22;
  const auto le32at = [&](size_t at) {
    // The cast to uint8_t comes first because char may be signed, and a byte of 0x80 or more would
    // then spread its sign over the upper bits.
    return static_cast<size_t>(static_cast<uint8_t>(good[at])) |
           static_cast<size_t>(static_cast<uint8_t>(good[at + 1])) << 8 |
           static_cast<size_t>(static_cast<uint8_t>(good[at + 2])) << 16 |
           static_cast<size_t>(static_cast<uint8_t>(good[at + 3])) << 24;
  };
  // Offset 16 of the end record holds the start of the central directory.
  const size_t diroffset = le32at(end + 16);
  ASSERT_EQ(good.compare(diroffset, 4, "PK\1\2"), 0);
  struct {
    const char* damage;
    size_t at;
    std::string bytes;
  } cases[] = {
      {"bad first record signature", diroffset, "XX"},
      {"directory size 0", end + 12, std::string(4, '\0')},
      {"fewer records than the total", end + 8, std::string("\3\0\3\0", 4)},
  };
  for (const auto& c : cases) {
    print.Clear();
    std::string damaged = good;
    // The replacement is as long as what it replaces, so the other offsets in the archive stay
    // valid.
    damaged.replace(c.at, c.bytes.size(), c.bytes);
    const std::string path = dir.File("damaged.zip");
    WriteFile(path, damaged);
    TZipFile zip(path);
    ASSERT_EQ(zip.Count(), 2) << c.damage;
    EXPECT_EQ(zip.GetFileName(0), "ONE.TXT") << c.damage;
    std::vector<uint8_t> data;
    ASSERT_TRUE(zip.GetFileByName("two.wad", data)) << c.damage;
    EXPECT_EQ(AsText(data), "second") << c.damage;
    EXPECT_EQ(print.Text(), "I_Warning: TZipFile.Load(): " + path +
                                ": damaged central directory, reading local headers\r\n")
        << c.damage;
  }
  // An empty archive is only its end record: nothing to warn about.
  print.Clear();
  WriteFile(dir.File("empty.zip"), ZipBytes({}));
  TZipFile empty(dir.File("empty.zip"));
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(print.Text(), "");
}

TEST_F(ZipFiles, SizesTheArchiveCannotHoldAreRefused) {
  for (bool centraldirectory : {true, false}) {
    print.Clear();
    // 3000000000 does not fit a signed 32-bit size, whose limit is 2147483647. A gigabyte can't
    // come out of a few deflated bytes, as deflate gains little more than a factor of 1000. The
    // stored entry claims a megabyte but has 3 bytes.
    WriteFile(dir.File("forged.zip"), ZipBytes({{"ok.txt", "fine"},
                                                {"huge.txt", "tiny", true, 0, false, 3000000000LL},
                                                {"big.txt", "tiny", true, 0, false, 1 << 30},
                                                {"stored.txt", "abc", false, 0, false, 1 << 20}},
                                               centraldirectory));
    TZipFile zip(dir.File("forged.zip"));
    ASSERT_GE(zip.Count(), 1);
    EXPECT_EQ(zip.GetFileName(0), "OK.TXT");
    // Directory records are read one after another whatever size an entry claims, so the three
    // forged ones are dropped and OK.TXT remains.
    if (centraldirectory) {
      EXPECT_EQ(zip.Count(), 1);
    }
    EXPECT_NE(print.Text().find("HUGE.TXT claims sizes the archive can not hold"), std::string::npos);
  }
  // The header takes 30 bytes and the name 7, which leaves at most 23 bytes of data, fewer than
  // the header promises.
  WriteFile(dir.File("cut.zip"), ZipBytes({{"cut.txt", SampleText(50)}}, false).substr(0, 60));
  TZipFile cut(dir.File("cut.zip"));
  EXPECT_EQ(cut.Count(), 0);
}

TEST_F(ZipFiles, CorruptDeflateIsAWarningAndAFailedOpen) {
  WriteFile(dir.File("bad.pk3"),
            ZipBytes({{"good.txt", "good"}, {"bad.txt", SampleText(20), true, 0, false, -1, true}}));
  PAK_InitFileSystem();
  // The archive's structure is intact, so adding it succeeds. The damage shows when the entry is
  // opened and inflated.
  ASSERT_TRUE(pakmanager->AddFile(dir.File("bad.pk3")));
  print.Clear();
  {
    TPakStream bad("bad.txt", "", nullptr, 1);
    EXPECT_EQ(bad.IOResult(), 1);
    // The -3 is zlib's Z_DATA_ERROR.
    EXPECT_NE(print.Text().find("I_Warning: ZDecompress2(): Zip file error(-3) in "), std::string::npos);
    EXPECT_NE(print.Text().find("entry BAD.TXT"), std::string::npos);
    TPakStream good("good.txt", "", nullptr, 1);
    EXPECT_EQ(good.IOResult(), 0);
    EXPECT_EQ(good.Size(), 4);
  }
  PAK_ShutDown();
  W_ShutDownFiles();
}

TEST(ZDecompress2, InflatesRawDeflate) {
  const std::string text = SampleText(200);
  const std::string packed = RawDeflate(text);
  std::vector<uint8_t> data;
  const int32_t size = static_cast<int32_t>(text.size());
  EXPECT_GE(ZDecompress2(packed.data(), static_cast<int32_t>(packed.size()), size, data), 0);
  EXPECT_EQ(AsText(data), text);
  // Data cut short cannot fill the block it claims.
  EXPECT_EQ(ZDecompress2(packed.data(), static_cast<int32_t>(packed.size() / 2), size, data),
            Z_BUF_ERROR);
  // A size of 0 is valid and must also clear the bytes left in data by the calls before.
  EXPECT_EQ(ZDecompress2(packed.data(), 0, 0, data), Z_OK);
  EXPECT_TRUE(data.empty());
  const std::string garbage(64, '\xff');
  // The low three bits of 0xFF mark a final block of type 3, which deflate reserves, so inflating
  // fails at once.
  EXPECT_LT(ZDecompress2(garbage.data(), 64, 100, data), 0);
}

}  // namespace
