/*
 * Writes movers and lights into fixed-size little-endian records, checks the values at their
 * offsets and reads the records back. Sector pointers are stored as numbers, so the fixture
 * supplies a small level whose sectors the writers can number and the readers can find again. A
 * reader answers false for a number outside that level. Ceilings also report whether they were
 * running, since a stopped one is saved as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resources/m_lebytes.h"
#include "sector_ring.h"
#include "world/p_moversave.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// The ring and its two neighbours are sectors 0 to 2, so second is written as 2, and 3 is the
// first number past the level.
class MoverRecords : public ::testing::Test {
 protected:
  void TearDown() override { P_ClearLevelArrays(); }
  TSectorRing ring{{0, 128 * U, 160}, {{0, 96 * U, 100}, {16 * U, 200 * U, 200}}};
  sector_t* second = &ring.sectors[2];
};

TEST_F(MoverRecords, CeilingFieldsStandAtTheirOffsets) {
  // Nearly every field gets a value of its own, so that two fields swapped in the record would
  // show.
  ceiling_t m{};
  m.thinker.function = P_CeilingMoverThink;
  m.type = 5;
  m.sector = second;
  m.bottomheight = 8 * U;
  m.topheight = 160 * U;
  m.speed = U / 8;
  m.oldspeed = U;
  m.crush = true;
  m.direction = -1;
  m.newspecial = 0x1234;
  m.newreserved = -2;
  m.texture = 77;
  m.tag = 9;
  m.olddirection = 1;
  uint8_t out[CEILING_RECORD_SIZE];
  P_WriteCeilingRecord(m, out);
  // The words at 0 and 4 are zero, and the word at 8 is 1 because the thinker function is the
  // running one. The sector stands at 16 as its number.
  const struct {
    int32_t offset, value;
  } words[] = {{0, 0}, {4, 0}, {8, 1}, {16, 2}, {20, 8 * U}, {24, 160 * U}, {28, U / 8}, {32, U},
               {40, -1}, {44, 0x1234}, {52, 9}, {56, 1}};
  for (const auto& w : words) EXPECT_EQ(GetLE32(out + w.offset), w.value) << w.offset;
  EXPECT_EQ(out[12], 5);
  EXPECT_EQ(out[36], 1);
  // -2 kept in 16 bits reads back unsigned as 65536 - 2 = 65534, which is 0xFFFE.
  EXPECT_EQ(GetLE16(out + 48), 0xFFFE);
  EXPECT_EQ(GetLE16(out + 50), 77);
  // The buffer was never initialised, so zeros here mean that the writer itself fills the gaps
  // between the fields.
  for (int32_t gap : {13, 14, 15, 37, 38, 39}) EXPECT_EQ(out[gap], 0) << gap;

  ceiling_t back{};
  bool running = false;
  ASSERT_TRUE(P_ReadCeilingRecord(out, back, running));
  EXPECT_TRUE(running);
  uint8_t again[CEILING_RECORD_SIZE];
  // The word at 8 depends on the function, so it is set before the second write. Equal bytes then
  // show that every saved field survived the reading, not just the ones checked above.
  back.thinker.function = P_CeilingMoverThink;
  P_WriteCeilingRecord(back, again);
  EXPECT_EQ(std::memcmp(out, again, sizeof out), 0);

  // A stopped ceiling is still a valid record: the word at 8 becomes 0, the read succeeds and only
  // running turns false.
  m.thinker.function = P_CeilingMoverStopped;
  P_WriteCeilingRecord(m, out);
  EXPECT_EQ(GetLE32(out + 8), 0);
  ASSERT_TRUE(P_ReadCeilingRecord(out, back, running));
  EXPECT_FALSE(running);
}

TEST_F(MoverRecords, FloorAndElevatorFieldsStandAtTheirOffsets) {
  floormove_t f{};
  f.thinker.function = P_FloorMoverThink;
  f.type = FLOOR_GENERICCHANGE;
  f.crush = true;
  f.sector = second;
  f.direction = 1;
  // 70000 does not fit in 16 bits, so reading it back at 24 shows that the special keeps its full
  // width, while the reserved and texture numbers take two bytes each.
  f.newspecial = 70000;
  f.newreserved = 3;
  f.texture = 12;
  f.floordestheight = -32 * U;
  f.speed = U / 4;
  uint8_t out[FLOOR_RECORD_SIZE];
  P_WriteFloorRecord(f, out);
  // Unlike in the ceiling record, type and crush are neighbouring bytes here, followed by two
  // bytes of zero up to the sector number at 16.
  EXPECT_EQ(out[12], FLOOR_GENERICCHANGE);
  EXPECT_EQ(out[13], 1);
  EXPECT_EQ(GetLE16(out + 14), 0);
  EXPECT_EQ(GetLE32(out + 16), 2);
  EXPECT_EQ(GetLE32(out + 20), 1);
  EXPECT_EQ(GetLE32(out + 24), 70000);
  EXPECT_EQ(GetLE16(out + 28), 3);
  EXPECT_EQ(GetLE16(out + 30), 12);
  EXPECT_EQ(GetLE32(out + 32), -32 * U);
  EXPECT_EQ(GetLE32(out + 36), U / 4);
  floormove_t fb{};
  ASSERT_TRUE(P_ReadFloorRecord(out, fb));
  EXPECT_EQ(fb.sector, second);
  EXPECT_EQ(fb.floordestheight, -32 * U);
  EXPECT_TRUE(fb.crush);

  elevator_t e{};
  e.thinker.function = P_ElevatorThink;
  e.type = ELEV_CURRENT;
  e.sector = second;
  e.direction = -1;
  e.floordestheight = 16 * U;
  e.ceilingdestheight = 144 * U;
  e.speed = 4 * U;
  uint8_t eout[ELEVATOR_RECORD_SIZE];
  P_WriteElevatorRecord(e, eout);
  EXPECT_EQ(eout[12], ELEV_CURRENT);
  EXPECT_EQ(GetLE32(eout + 16), 2);
  EXPECT_EQ(GetLE32(eout + 20), -1);
  EXPECT_EQ(GetLE32(eout + 24), 16 * U);
  EXPECT_EQ(GetLE32(eout + 28), 144 * U);
  EXPECT_EQ(GetLE32(eout + 32), 4 * U);
  elevator_t eb{};
  ASSERT_TRUE(P_ReadElevatorRecord(eout, eb));
  EXPECT_EQ(eb.ceilingdestheight, 144 * U);
}

TEST_F(MoverRecords, LightRecordsAreTheSectorAndTheirWordsInOrder) {
  // The two null pointers are the thinker's links. The numbers count on from one light to the
  // next, so a word left over from an earlier record could not pass for a new one.
  lightflash_t flash{{nullptr, nullptr, P_LightFlashThink}, second, 1, 2, 3, 4, 5};
  strobe_t strobe{{nullptr, nullptr, P_StrobeFlashThink}, second, 6, 7, 8, 9, 10};
  glow_t glow{{nullptr, nullptr, P_GlowThink}, second, 11, 12, -1};
  fireflicker_t flicker{{nullptr, nullptr, P_FireFlickerThink}, second, 13, 14, 15};
  // Flash and strobe are the longest records: 8 bytes plus seven words of 4 make 36. The shorter
  // ones reuse the same buffer and are compared only up to their own size.
  std::vector<uint8_t> out(36);
  // Starts at 8, so the first word is the running mark and the second the sector number, ahead of
  // the light's own fields.
  auto words = [&](int32_t size) {
    std::vector<int32_t> w;
    for (int32_t o = 8; o < size; o += 4) w.push_back(GetLE32(out.data() + o));
    return w;
  };
  P_WriteFlashRecord(flash, out.data());
  EXPECT_EQ(words(FLASH_RECORD_SIZE), (std::vector<int32_t>{1, 2, 1, 2, 3, 4, 5}));
  lightflash_t fb{};
  ASSERT_TRUE(P_ReadFlashRecord(out.data(), fb));
  EXPECT_EQ(fb.mintime, 5);
  P_WriteStrobeRecord(strobe, out.data());
  EXPECT_EQ(words(STROBE_RECORD_SIZE), (std::vector<int32_t>{1, 2, 6, 7, 8, 9, 10}));
  strobe_t sb{};
  ASSERT_TRUE(P_ReadStrobeRecord(out.data(), sb));
  EXPECT_EQ(sb.brighttime, 10);
  P_WriteGlowRecord(glow, out.data());
  EXPECT_EQ(words(GLOW_RECORD_SIZE), (std::vector<int32_t>{1, 2, 11, 12, -1}));
  glow_t gb{};
  ASSERT_TRUE(P_ReadGlowRecord(out.data(), gb));
  EXPECT_EQ(gb.direction, -1);
  P_WriteFlickerRecord(flicker, out.data());
  EXPECT_EQ(words(FLICKER_RECORD_SIZE), (std::vector<int32_t>{1, 2, 13, 14, 15}));
  fireflicker_t kb{};
  ASSERT_TRUE(P_ReadFlickerRecord(out.data(), kb));
  EXPECT_EQ(kb.sector, second);
}

TEST_F(MoverRecords, SectorNumbersOutsideTheLevelAreRefused) {
  uint8_t record[CEILING_RECORD_SIZE] = {};
  bool running;
  ceiling_t c{};
  floormove_t f{};
  elevator_t e{};
  glow_t g{};
  for (int32_t bad : {-1, 3, 0x7FFFFFFF}) {
    // Movers keep the sector number at 16 and lights at 12. Writing both lets one buffer serve all
    // four readers.
    PutLE32(record + 16, bad);
    PutLE32(record + 12, bad);
    EXPECT_FALSE(P_ReadCeilingRecord(record, c, running)) << bad;
    EXPECT_FALSE(P_ReadFloorRecord(record, f)) << bad;
    EXPECT_FALSE(P_ReadElevatorRecord(record, e)) << bad;
    EXPECT_FALSE(P_ReadGlowRecord(record, g)) << bad;
  }
  // A refused record leaves the sector pointer as it was, here null.
  EXPECT_EQ(c.sector, nullptr);
  EXPECT_EQ(g.sector, nullptr);
}

}  // namespace
