/*
 * Tests two separate things: reading, writing and appending whole files, and finding a game's
 * install folder from install records. The file tests work in a temporary directory and read into
 * zone blocks, so the zone is started before each test and shut down after it. The folder tests
 * replace the global record reader with a fake that looks keys up in a map and notes the access
 * value of each query, which shows both the answer and the order of the search.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "Base/i_storepath.h"
#include "Base/m_wholefile.h"
#include "Base/z_zone.h"
#include "support/test_support.h"

namespace {

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Z_Init(); }
  void TearDown() override { Z_ShutDown(); }

  // Reads the file back through the standard library rather than the code being tested. A file
  // that cannot be opened gives an empty string.
  static std::string Content(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Makes n bytes that run through 26 values and start again. From 'k' they reach 107 + 25 = 132,
  // so the read test also covers bytes outside ASCII.
  static std::string Bytes(int n, char first) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
    return s;
  }

  TTempDir dir;
};

TEST_F(WholeFileTest, WriteReportsWhetherBytesWereWritten) {
  const std::string name = dir.File("out.bin");
  const std::string data = Bytes(100, 'a');
  EXPECT_TRUE(M_WriteFile(name, data.data(), 100));
  EXPECT_EQ(Content(name), data);
  // Nothing to write still truncates the file, but counts as failure.
  EXPECT_FALSE(M_WriteFile(name, data.data(), 0));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(std::filesystem::file_size(name), 0u);
  // The directory does not exist and is not created on the way, so the write fails.
  EXPECT_FALSE(M_WriteFile(dir.File("missing/out.bin"), data.data(), 100));
}

TEST_F(WholeFileTest, AppendGrowsExistingFilesAndCreatesMissingOnes) {
  const std::string name = dir.File("log.bin");
  const std::string head = Bytes(100, 'a'), tail = Bytes(10, 'A');
  ASSERT_TRUE(M_WriteFile(name, head.data(), 100));
  EXPECT_EQ(M_AppendFile(name, tail.data(), 10), 10);
  EXPECT_EQ(Content(name), head + tail);
  EXPECT_EQ(M_AppendFile(name, tail.data(), 0), 0);
  // A negative count is treated like zero: nothing is written and 0 comes back.
  EXPECT_EQ(M_AppendFile(name, tail.data(), -4), 0);
  EXPECT_EQ(Content(name).size(), 110u);

  const std::string fresh = dir.File("fresh.bin");
  EXPECT_EQ(M_AppendFile(fresh, tail.data(), 10), 10);
  EXPECT_EQ(Content(fresh), tail);
  EXPECT_EQ(M_AppendFile(dir.File("missing/x.bin"), tail.data(), 10), 0);
}

TEST_F(WholeFileTest, ReadGivesAStaticBlockWithoutOwner) {
  const std::string data = Bytes(300, 'k');
  ASSERT_TRUE(M_WriteFile(dir.File("in.bin"), data.data(), 300));
  void* buffer = nullptr;
  // The name goes through the path policy: other case and '\' separators.
  const std::string name = dir.Path() + "\\IN.BIN";
  EXPECT_EQ(M_ReadFile(name, buffer), 300);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(buffer), 300), data);
  const zoneblockinfo_t info = Z_BlockInfo(buffer);
  EXPECT_EQ(info.size, 300);
  EXPECT_EQ(info.tag, ZONE_STATIC);
  EXPECT_EQ(info.owner, nullptr);
  // No owner variable is attached, so the caller has to free the block itself, and buffer keeps
  // its old value afterwards.
  Z_Free(buffer);

  ASSERT_FALSE(M_WriteFile(dir.File("empty.bin"), nullptr, 0));
  // An empty file still yields a new block of its own, which has to be freed like the others.
  EXPECT_EQ(M_ReadFile(dir.File("empty.bin"), buffer), 0);
  Z_Free(buffer);
}

TEST_F(WholeFileTest, ReadOfAnUnreadableFileIsFatal) {
  // One name does not exist and the other is a directory; both must end in the same message.
  for (const std::string& name : {dir.File("nothere.bin"), dir.Path()}) {
    void* buffer = nullptr;
    try {
      M_ReadFile(name, buffer);
      ADD_FAILURE() << name;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), "M_ReadFile(): Could not read file " + name + "\r\n");
    }
    // The failure leaves the caller's pointer untouched and no block behind in the zone.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(Z_BlockCount(), 0);
  }
}

// Install records keyed by access rights and record name; each holds its
// "InstallLocation" value.
std::map<std::pair<uint32_t, std::string>, std::string> records;
std::vector<uint32_t> asked;

// Tells two cases apart: no value at all for a record that is missing, and an empty string for one
// that exists without a folder. The search treats them differently.
std::optional<std::string> FakeRecords(uint32_t access, const std::string& key, const std::string& value) {
  asked.push_back(access);
  EXPECT_EQ(value, "InstallLocation");
  auto it = records.find({access, key});
  if (it == records.end()) return std::nullopt;
  return it->second;
}

class StorePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept for TearDown, because the reader is global and the plain StorePath test relies on the
    // platform's own one.
    saved = I_InstallRecordReader;
    I_InstallRecordReader = FakeRecords;
    records.clear();
    asked.clear();
  }
  void TearDown() override { I_InstallRecordReader = saved; }
  TInstallRecordReader saved;
};

const std::string kNative = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App ";
const std::string kWow = "\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App ";

TEST(StorePath, NoInstallRecordsOnThisPlatform) { EXPECT_EQ(I_SteamAppInstallPath(4101), ""); }

TEST_F(StorePathTest, FoldersComeBackWithBackslashesAndAFinalOne) {
  struct Case {
    uint32_t access;
    std::string key, value, expected;
  } cases[] = {
      {0x20019, kNative + "4101", "C:/Games/Mox", "C:\\Games\\Mox\\"},
      {0x20119, kWow + "4101", "D:\\Store\\common\\Mox\\", "D:\\Store\\common\\Mox\\"},
      {0x20219, kNative + "4101", "E:/x/", "E:\\x\\"},
  };
  for (const Case& c : cases) {
    records = {{{c.access, c.key}, c.value}};
    EXPECT_EQ(I_SteamAppInstallPath(4101), c.expected) << c.value;
    // The number is part of the key, so a neighbouring number finds nothing and gives an empty
    // path.
    EXPECT_EQ(I_SteamAppInstallPath(4102), "");
  }
}

TEST_F(StorePathTest, NativeRecordWinsAndAnEmptyValueTriesTheNextView) {
  records = {{{0x20019, kNative + "7"}, "A:/native"}, {{0x20019, kWow + "7"}, "B:/wow"}};
  // The single-view function returns the stored text as it is; slashes are turned and the final
  // one added only by I_SteamAppInstallPath.
  EXPECT_EQ(I_SteamAppInstallPathView(0x20019, 7), "A:/native");
  // A record that opens but holds no folder stops the view; the next view is asked.
  records = {{{0x20019, kNative + "7"}, ""}, {{0x20019, kWow + "7"}, "B:/wow"}, {{0x20219, kWow + "7"}, "C:/x"}};
  asked.clear();
  EXPECT_EQ(I_SteamAppInstallPath(7), "C:\\x\\");
  // The first view is asked once, as its empty native record ends it. The second is asked for both
  // keys and has neither; the third misses the native key and finds the other.
  EXPECT_EQ(asked, (std::vector<uint32_t>{0x20019, 0x20119, 0x20119, 0x20219, 0x20219}));
}

}  // namespace
