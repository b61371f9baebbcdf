// The savegame records of doors and platforms.
#include <gtest/gtest.h>

#include <cstring>

#include "resources/m_lebytes.h"
#include "sector_ring.h"
#include "world/p_doorplatsave.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// A 32-bit little-endian field of a record: its offset in bytes and the value expected there.
struct word_t {
  int32_t offset, value;
};

class DoorPlatRecords : public ::testing::Test {
 protected:
  void TearDown() override { P_ClearLevelArrays(); }
  TSectorRing ring{{0, 128 * U, 160}, {{0, 96 * U, 100}, {16 * U, 200 * U, 200}}};
  // The last of three sectors. Its index, 2, differs from zero, so a sector field left unwritten
  // cannot pass for it.
  sector_t* second = &ring.sectors[2];
};

TEST_F(DoorPlatRecords, DoorFieldsStandAtTheirOffsetsAndReadBack) {
  vldoor_t d{};
  d.thinker.function = P_DoorThink;
  d.type = DOOR_GENBLAZECDO;
  d.sector = second;
  d.line = &ring.lines[1];
  d.topheight = 124 * U;
  d.speed = 16 * U;
  d.direction = -1;
  d.topwait = 1050;
  d.topcountdown = 77;
  uint8_t out[DOOR_RECORD_SIZE];
  // Filled with a pattern so that a byte the writer leaves alone shows up. The gaps must come out
  // as 0, not as whatever the buffer held.
  std::memset(out, 0xAA, sizeof out);
  P_WriteDoorRecord(d, out);
  // Pointers are saved as indexes: the sector at offset 16 is 2 and the line at 20 is 1. The
  // thinker's links at 0 and 4 become 0, and its function is saved as 1.
  const word_t words[] = {{0, 0},       {4, 0},      {8, 1},   {16, 2},    {20, 1},
                          {24, 124 * U}, {28, 16 * U}, {32, -1}, {36, 1050}, {40, 77}};
  for (const word_t& w : words) EXPECT_EQ(GetLE32(out + w.offset), w.value) << w.offset;
  EXPECT_EQ(out[12], DOOR_GENBLAZECDO);
  for (int32_t gap : {13, 14, 15}) EXPECT_EQ(out[gap], 0) << gap;

  vldoor_t back{};
  ASSERT_TRUE(P_ReadDoorRecord(out, back));
  // The record holds a mark and not the function's address, so the function is set here before the
  // second write is compared byte by byte.
  back.thinker.function = P_DoorThink;
  uint8_t again[DOOR_RECORD_SIZE];
  P_WriteDoorRecord(back, again);
  EXPECT_EQ(std::memcmp(out, again, sizeof out), 0);

  d.line = nullptr;
  P_WriteDoorRecord(d, out);
  // -1 stands for no line, and the reader turns it back into null.
  EXPECT_EQ(GetLE32(out + 20), -1);
  ASSERT_TRUE(P_ReadDoorRecord(out, back));
  EXPECT_EQ(back.line, nullptr);
}

TEST_F(DoorPlatRecords, PlatformFieldsStandAtTheirOffsetsAndAStoppedOneSavesNoFunction) {
  plat_t p{};
  p.thinker.function = P_PlatformThink;
  p.sector = second;
  p.speed = 4 * U;
  p.low = -8 * U;
  p.high = 64 * U;
  p.wait = 105;
  p.count = 3;
  p.status = PLAT_WAITING;
  p.oldstatus = PLAT_DOWN;
  p.crush = true;
  p.tag = 12;
  p.type = PLAT_TOGGLEUPDN;
  uint8_t out[PLAT_RECORD_SIZE];
  std::memset(out, 0xAA, sizeof out);
  P_WritePlatRecord(p, out);
  // The platform's record has its sector at offset 12, not 16 as the door's. The two states and
  // the crush flag are single bytes at 36 to 38, followed by a gap.
  const word_t words[] = {{0, 0},     {4, 0},   {8, 1},  {12, 2}, {16, 4 * U},
                          {20, -8 * U}, {24, 64 * U}, {28, 105}, {32, 3}, {40, 12}};
  for (const word_t& w : words) EXPECT_EQ(GetLE32(out + w.offset), w.value) << w.offset;
  EXPECT_EQ(out[36], PLAT_WAITING);
  EXPECT_EQ(out[37], PLAT_DOWN);
  EXPECT_EQ(out[38], 1);
  EXPECT_EQ(out[44], PLAT_TOGGLEUPDN);
  for (int32_t gap : {39, 45, 46, 47}) EXPECT_EQ(out[gap], 0) << gap;

  plat_t back{};
  // Starts with the opposite value, so a reader that left it alone would fail. It tells the caller
  // whether the platform was moving.
  bool running = false;
  ASSERT_TRUE(P_ReadPlatRecord(out, back, running));
  EXPECT_TRUE(running);
  back.thinker.function = P_PlatformThink;
  uint8_t again[PLAT_RECORD_SIZE];
  P_WritePlatRecord(back, again);
  EXPECT_EQ(std::memcmp(out, again, sizeof out), 0);

  p.thinker.function = P_PlatformStopped;
  P_WritePlatRecord(p, out);
  // A stopped platform is marked 0 where a moving one has 1, and this is what the reader reports
  // through the flag.
  EXPECT_EQ(GetLE32(out + 8), 0);
  ASSERT_TRUE(P_ReadPlatRecord(out, back, running));
  EXPECT_FALSE(running);
}

TEST_F(DoorPlatRecords, RecordsNamingNoSectorOrLineOfTheLevelAreRefused) {
  vldoor_t d{};
  d.sector = second;
  uint8_t door[DOOR_RECORD_SIZE];
  struct bad_t {
    int32_t offset, value;
  };
  // Each round spoils one field of a good record. Valid sectors are 0 to 2, so -1 and 3 are
  // refused. A line of -1 would mean none, so the low case there is -2.
  for (const bad_t& b : {bad_t{16, -1}, bad_t{16, 3}, bad_t{20, -2}, bad_t{20, 4}}) {
    P_WriteDoorRecord(d, door);
    PutLE32(door + b.offset, b.value);
    vldoor_t back{};
    // A marker value: a refused record must leave the caller's door as it was.
    back.topwait = 5;
    EXPECT_FALSE(P_ReadDoorRecord(door, back)) << b.offset << " " << b.value;
    EXPECT_EQ(back.topwait, 5) << "left unset";
  }
  plat_t p{};
  p.sector = second;
  uint8_t plat[PLAT_RECORD_SIZE];
  for (int32_t sector : {-1, 3}) {
    P_WritePlatRecord(p, plat);
    PutLE32(plat + 12, sector);
    plat_t back{};
    bool running = true;
    EXPECT_FALSE(P_ReadPlatRecord(plat, back, running)) << sector;
  }
}

}  // namespace
