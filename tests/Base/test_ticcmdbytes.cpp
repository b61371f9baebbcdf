/*
 * Pins the byte form of a ticcmd_t: fifteen bytes, with 16-bit fields stored low byte first. One
 * test writes a command with distinct field values, compares the bytes, then reads it back and
 * writes it again. The other checks that an empty command matches the zeros the system layer hands
 * out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/d_ticcmdbytes.h"
#include "Base/i_system.h"

namespace {

TEST(TiccmdBytes, EachFieldLandsAtItsOffsetLittleEndian) {
  ticcmd_t cmd{};
  cmd.forwardmove = -2;
  cmd.sidemove = 50;
  // Stored as 65536 - 320 = 65216 = 0xFEC0, so 0xC0 comes before 0xFE in the bytes below.
  cmd.angleturn = -320;   // 0xFEC0
  cmd.consistancy = 0x1234;
  cmd.chatchar = 'a';
  cmd.buttons = 0x96;
  cmd.buttons2 = 2;
  cmd.savegame = 1;
  cmd.lookleftright = 15;
  cmd.flyup = 1;
  cmd.flydown = 1;
  cmd.look = 3840;  // 0x0F00
  // The extra byte is a guard whose 0xAA filling must survive the write.
  uint8_t bytes[TICCMDBYTES + 1];
  std::memset(bytes, 0xAA, sizeof bytes);
  D_WriteTiccmd(cmd, bytes);
  const std::vector<uint8_t> expected = {0xFE, 50, 0xC0, 0xFE, 0x34, 0x12, 'a', 0x96,
                                         2,    1,  15,   1,    1,    0x00, 0x0F};
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + TICCMDBYTES), expected);
  EXPECT_EQ(bytes[TICCMDBYTES], 0xAA);  // nothing past the 15 bytes

  const ticcmd_t back = D_ReadTiccmd(bytes);
  EXPECT_EQ(back.forwardmove, -2);
  EXPECT_EQ(back.angleturn, -320);
  EXPECT_EQ(back.consistancy, 0x1234);
  EXPECT_EQ(back.look, 3840);
  uint8_t again[TICCMDBYTES];
  // Writing the command that was read back covers the fields not compared one by one: a field lost
  // in reading would change its byte.
  D_WriteTiccmd(back, again);
  EXPECT_EQ(std::memcmp(again, bytes, TICCMDBYTES), 0);
}

TEST(TiccmdBytes, TheEmptyCommandIsFifteenZeros) {
  uint8_t bytes[TICCMDBYTES];
  // Filled with 0xFF so that a byte the writer skips cannot pass for a zero.
  std::memset(bytes, 0xFF, sizeof bytes);
  D_WriteTiccmd(ticcmd_t{}, bytes);
  EXPECT_EQ(TICCMDBYTES, TICCMDSIZE);
  EXPECT_EQ(std::memcmp(bytes, I_GetEmptyTiccmd(), TICCMDBYTES), 0);
}

}  // namespace
