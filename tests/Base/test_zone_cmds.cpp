/*
 * Checks the console commands and heap checks that work on the old 64 KB zone, a ring of block
 * headers linked by 32-bit addresses. The fixture sets up a fresh zone before each test; the tests
 * then split, re-own or damage blocks directly in that memory. Commands run as typed text, and
 * their captured output is compared with expected strings, which fixes rounding, padding and line
 * ends. The heap checks answer damage by throwing TFatalError, while the dump prints an error line
 * and returns. Z_Malloc leaves the zone's totals unchanged, so blocks inside it are made by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_format.h"
#include "Base/m_mem.h"
#include "Base/z_zone.h"
#include "support/test_support.h"

namespace {

class ZoneCmdTest : public ::testing::Test {
 protected:
  void SetUp() override { Z_Init(); }
  void TearDown() override { Z_ShutDown(); }

  // Splits the one free block at `offset` into two blocks; the second gets `user`.
  static legacyblock_t* Split(uint32_t offset, uint32_t user, int32_t tag) {
    // The zone must still hold its single block, and the offset must leave room for a second
    // header. It counts from the start of the first header, so it is also the first block's new
    // size.
    legacyblock_t* first = Z_LegacyBlock(Z_LegacyZone()->blocklist.next);
    const uint32_t at = Z_LegacyAddress(first) + offset;
    legacyblock_t* second = Z_LegacyBlock(at);
    *second = {first->size - static_cast<int32_t>(offset), user, tag, 0, first->next, Z_LegacyAddress(first)};
    // The first block may change only now, as the second took its size and next link from the old
    // values. With offset 1024 the second starts at 65568 + 1024 = 66592 and keeps 65504 - 1024 =
    // 64480 bytes.
    first->size = offset;
    first->next = at;
    Z_LegacyZone()->blocklist.prev = at;
    return second;
  }
};

// A command that is not accepted fails the test, but the text is still returned and compared.
std::string Console(const std::string& line) {
  TCapturePrint capture;
  EXPECT_TRUE(C_ExecuteCmd(line)) << line;
  return capture.Text();
}

// The free block's 65504 bytes are shown as 63 KB because the remainder is dropped; the 32 bytes
// of zone header in use come out as 0 KB.
const char* const kZoneMemAtStart =
    "    64 KB memory allocated for zone.\r\n"
    "     0 KB zone memory in use.\r\n"
    "     0 KB zone memory used for static memory allocation.\r\n"
    "     0 KB zone memory used for cache.\r\n"
    "    63 KB free zone memory.\r\n"
    "    63 KB zone memory available for Z_Malloc().\r\n";

const char* const kFreeBlockLine = "block:00065568    size:0065504    user:00000000    tag:000\r\n";

TEST_F(ZoneCmdTest, InitLaysOutOneFreeLegacyBlock) {
  const legacyzone_t* zone = Z_LegacyZone();
  ASSERT_NE(zone, nullptr);
  const uint32_t head = LEGACY_ZONE_ADDRESS + 4, first = LEGACY_ZONE_ADDRESS + 32;
  EXPECT_EQ(zone->size, 65536);
  // A block with user 0 is free, so the head's non-zero user keeps it from counting as one.
  EXPECT_EQ(zone->blocklist.user, LEGACY_ZONE_ADDRESS);
  EXPECT_EQ(zone->blocklist.tag, ZONE_STATIC);
  EXPECT_EQ(zone->blocklist.next, first);
  EXPECT_EQ(zone->blocklist.prev, first);
  EXPECT_EQ(zone->rover, first);
  const legacyblock_t* block = Z_LegacyBlock(first);
  EXPECT_EQ(block->size, 65536 - 32);
  EXPECT_EQ(block->user, 0u);
  EXPECT_EQ(block->next, head);
  EXPECT_EQ(block->prev, head);
  EXPECT_EQ(Z_LegacyBlock(LEGACY_ZONE_ADDRESS + 65536), nullptr);
  EXPECT_NO_THROW(Z_CheckHeap());
  EXPECT_NO_THROW(Z_CheckMemory());
}

TEST_F(ZoneCmdTest, CommandsAreRegisteredOnce) {
  for (const char* name : {"mem", "zonemem", "zonedump", "zonefiledump"}) EXPECT_TRUE(C_CmdExists(name)) << name;
  // SetUp has already run Z_Init once, so a second registration would raise this count.
  const int count = C_CmdCount();
  Z_ShutDown();
  Z_Init();
  EXPECT_EQ(C_CmdCount(), count);
}

TEST_F(ZoneCmdTest, ZoneMemRightAfterStart) { EXPECT_EQ(Console("zonemem"), kZoneMemAtStart); }

TEST_F(ZoneCmdTest, ZoneMemCountsCacheBlocksAsFree) {
  // 10 KB free, the rest (55264 bytes) held as cache
  Split(1024 * 10, LEGACY_ZONE_ADDRESS, ZONE_CACHE);
  // Memory in use is the zone size less the free bytes: 65536 - 10240 = 55296, exactly 54 KB.
  // Available memory adds free and cache blocks: 10240 + 55264 = 65504, shown as 63 KB.
  EXPECT_EQ(Console("zonemem"),
            "    64 KB memory allocated for zone.\r\n"
            "    54 KB zone memory in use.\r\n"
            "     0 KB zone memory used for static memory allocation.\r\n"
            "    53 KB zone memory used for cache.\r\n"
            "    10 KB free zone memory.\r\n"
            "    63 KB zone memory available for Z_Malloc().\r\n");
  // The user alone decides that a block is taken: its tag stays 0, yet it now counts as static.
  Z_LegacyBlock(Z_LegacyZone()->blocklist.next)->user = LEGACY_ZONE_ADDRESS;  // the first one static
  EXPECT_EQ(Console("zonemem"),
            "    64 KB memory allocated for zone.\r\n"
            "    64 KB zone memory in use.\r\n"
            "    10 KB zone memory used for static memory allocation.\r\n"
            "    53 KB zone memory used for cache.\r\n"
            "     0 KB free zone memory.\r\n"
            "    53 KB zone memory available for Z_Malloc().\r\n");
}

TEST_F(ZoneCmdTest, ZoneDumpTagRanges) {
  const std::string head = "zone size: 65536  location: 00065536\r\n";
  const std::string warning = "I_Warning: Z_DumpHeap(): Old zone code is obsolete.\r\n";
  // Reversed bounds are put in order, a single one serves as both ends, and the default range
  // leaves out tag 0. A negative bound is padded as text, so -2 prints as "0-2".
  struct Case {
    const char* line;
    const char* range;
    bool shown;  // the free block has tag 0
  } cases[] = {
      {"zonedump 7 3", "tag range: 003 to 007\r\n", false},
      {"zonedump 3 7", "tag range: 003 to 007\r\n", false},
      {"zonedump", "tag range: 001 to 101\r\n", false},
      {"zonedump 0", "tag range: 000 to 000\r\n", true},
      {"zonedump 5 -2", "tag range: 0-2 to 005\r\n", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Console(c.line), head + c.range + (c.shown ? kFreeBlockLine : "") + warning) << c.line;
}

TEST_F(ZoneCmdTest, MemPrintsTotalsThenZoneMem) {
  Z_Malloc(5000, ZONE_STATIC, nullptr);
  const std::string text = Console("mem");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Six lines of totals, six from zonemem and one warning. The indexed reads below rely on this,
  // so a wrong count ends the test here.
  ASSERT_EQ(lines.size(), 13u) << text;
  const char* labels[] = {"KB total memory in use.", "KB program image size.", "KB program memory allocation.",
                          "KB total memory dynamically allocated."};
  for (int i = 0; i < 4; ++i) EXPECT_NE(lines[i].find(labels[i]), std::string::npos) << lines[i];
  // getline removes only the line feed, so the carriage return is still part of the line.
  EXPECT_EQ(lines[3], FormatText("%6d KB total memory dynamically allocated.\r", AllocatedBytes() / 1024));
  EXPECT_EQ(lines[4], "\r");
  // The zone's own 65536 bytes are part of the allocated total and are taken off here.
  EXPECT_EQ(lines[5], FormatText("%6d KB external memory allocated.\r", (AllocatedBytes() - 65536) / 1024));
  const int image = std::stoi(lines[1]), total = std::stoi(lines[0]);
  EXPECT_GT(image, 0);
  EXPECT_EQ(total, (int64_t{image} * 1024 + AllocatedBytes()) / 1024);  // within one KB of rounding
  EXPECT_GE(std::stoi(lines[2]), 0);  // the sanitizer's heap reports nothing
  EXPECT_EQ(text.substr(text.find("    64 KB memory allocated")),
            std::string(kZoneMemAtStart) + "I_Warning: Z_CmdMem(): Old zone code is obsolete.\r\n");
}

TEST_F(ZoneCmdTest, FileDump) {
  TTempDir dir;
  EXPECT_EQ(Console("zonefiledump"), "Please specify the filename to dump the Zone Heap\r\n");
  EXPECT_EQ(Console("zonefiledump " + dir.File("heap.txt")), "I_Warning: Z_DumpHeap(): Old zone code is obsolete.\r\n");
  std::ifstream in(dir.File("heap.txt"), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // The file gets no tag range line and lists the tag 0 block unasked; the warning goes to the
  // console only.
  EXPECT_EQ(content.str(), std::string("zone size: 65536  location: 00065536\r\n") + kFreeBlockLine);
  const std::string missing = dir.File("no/such/folder/heap.txt");
  EXPECT_EQ(Console("zonefiledump " + missing),
            "I_Warning: Z_FileDumpHeap(): Can not create output file: " + missing + "\r\n");
}

// Each way the block list can break, as the dump reports it and as the heap check stops.
TEST_F(ZoneCmdTest, BrokenLinksAreReportedAndFatal) {
  // In the size case the first block ends at 65568 + 1016 = 66584, 8 bytes short of its neighbour
  // at 66592.
  struct Case {
    const char* name;
    void (*damage)(legacyblock_t* first, legacyblock_t* second);
    const char* dumperror;
    const char* fatal;
  } cases[] = {
      {"size", [](legacyblock_t* first, legacyblock_t*) { first->size -= 8; },
       "ERROR: block size does not touch the next block\r\n",
       "Z_CheckHeap(): block size does not touch the next block, block=65568, block size=1016, next block = 66592\r\n"},
      {"backlink", [](legacyblock_t*, legacyblock_t* second) { second->prev = 12345; },
       "ERROR: next block doesn't have proper back link\r\n",
       "Z_CheckHeap(): next block doesn't have proper back link\r\n"},
      {"twofree", [](legacyblock_t*, legacyblock_t* second) { second->user = 0; },
       "ERROR: two consecutive free blocks\r\n", "Z_CheckHeap(): two consecutive free blocks\r\n"},
  };
  for (const Case& c : cases) {
    // Replaces the list the previous case damaged, since Split needs a single intact block.
    Z_Init();
    // The second block must have an owner: the first is free, and two free neighbours would
    // already be an error.
    legacyblock_t* second = Split(1024, LEGACY_ZONE_ADDRESS, ZONE_STATIC);
    {
      TCapturePrint capture;
      Z_DumpHeap("0", "");
      EXPECT_EQ(capture.Text().find("ERROR"), std::string::npos) << c.name;
    }
    EXPECT_NO_THROW(Z_CheckHeap()) << c.name;
    c.damage(Z_LegacyBlock(Z_LegacyZone()->blocklist.next), second);
    const std::string dump = Console("zonedump 0 101");
    EXPECT_NE(dump.find(c.dumperror), std::string::npos) << c.name << dump;
    try {
      Z_CheckHeap();
      // Reached only if the check returns without throwing.
      ADD_FAILURE() << c.name;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.fatal) << c.name;
    }
  }
}

TEST_F(ZoneCmdTest, CheckMemoryRejectsSmallUserValues) {
  // Both blocks start out free, which Z_CheckHeap would reject but Z_CheckMemory lets pass.
  legacyblock_t* second = Split(1024, 0, ZONE_STATIC);
  // The values sit on both sides of each limit: 100 passes and 101 fails, 65535 fails and 65536
  // passes. The message gives the user in hexadecimal, so 101 reads $0065.
  struct Case {
    uint32_t user;
    const char* fatal;  // nil when the value passes
  } cases[] = {{0, nullptr},
               {100, nullptr},
               {101, "Z_CheckMemory(): User is invalid pointer ($0065)\r\n"},
               {65535, "Z_CheckMemory(): User is invalid pointer ($ffff)\r\n"},
               {65536, nullptr}};
  for (const Case& c : cases) {
    second->user = c.user;
    if (!c.fatal) {
      EXPECT_NO_THROW(Z_CheckMemory()) << c.user;
      continue;
    }
    try {
      Z_CheckMemory();
      ADD_FAILURE() << c.user;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.fatal);
    }
  }
}

TEST_F(ZoneCmdTest, ALoopingListEndsTheWalk) {
  legacyblock_t* first = Z_LegacyBlock(Z_LegacyZone()->blocklist.next);
  // The walk can no longer get back to the head, so only a limit on the number of blocks ends it.
  first->next = Z_LegacyAddress(first);  // points at itself
  TCapturePrint capture;
  Z_DumpHeap("0", "");
  size_t blocks = 0;
  for (size_t at = 0; (at = capture.Text().find("block:", at)) != std::string::npos; ++at) ++blocks;
  // The limit is the number of bare headers that would fit into the zone.
  EXPECT_EQ(blocks, 65536u / sizeof(legacyblock_t));
  EXPECT_THROW(Z_CheckHeap(), TFatalError);
}

}  // namespace
