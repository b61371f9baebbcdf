// The demo file's bytes: header versions and recorded commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/g_demofile.h"

namespace {

// Nearly every field gets a value of its own, and fast stays false between two true neighbours, so
// a byte written in the wrong place shows. present[0] is not set here; the tests rely on
// demoheader_t starting with player 0 in the game.
demoheader_t SampleHeader() {
  demoheader_t h;
  h.skill = 3;
  h.episode = 2;
  h.map = 7;
  h.deathmatch = 1;
  h.respawn = true;
  h.fast = false;
  h.nomonsters = true;
  h.compatibility = true;
  h.randommonsters = true;
  h.seed = 0xAB;
  h.helperdrones = 2;
  h.dogjumping = 1;
  h.consoleplayer = 1;
  h.present[1] = true;
  h.present[3] = true;
  return h;
}

TEST(DemoHeader, WritesTheTwentyTwoBytesInOrder) {
  uint8_t out[DEMOHEADERSIZE];
  G_WriteDemoHeader(SampleHeader(), out);
  // After the magic and the version come skill, episode and map, then deathmatch, respawn, fast
  // and nomonsters. Compatibility is at index 12, then random monsters, seed, helper drones, dog
  // jumping and the console player at 17; the four presence bytes fill 18 to 21.
  const std::vector<uint8_t> expected = {'D', 'E', 'M', 'O', 205, 3, 2, 7, 1, 1, 0, 1, 1, 1, 0xAB, 2, 1, 1, 1, 1, 0, 1};
  EXPECT_EQ(std::vector<uint8_t>(out, out + DEMOHEADERSIZE), expected);

  demoheader_t back;
  ASSERT_EQ(G_ParseDemoHeader(out, sizeof out, back), DEMO_OK);
  EXPECT_EQ(back.length, 22);
  EXPECT_EQ(back.version, 205);
  EXPECT_FALSE(back.vanilla);
  EXPECT_EQ(back.skill, 3);
  EXPECT_EQ(back.map, 7);
  EXPECT_TRUE(back.randommonsters);
  EXPECT_EQ(back.seed, 0xAB);
  EXPECT_EQ(back.helperdrones, 2);
  EXPECT_EQ(back.dogjumping, 1);
  EXPECT_EQ(back.consoleplayer, 1);
  EXPECT_TRUE(back.present[0] && back.present[1] && !back.present[2] && back.present[3]);
}

// The bytes a version has decide where the console player and flags lie.
TEST(DemoHeader, LengthAndFieldsFollowTheVersion) {
  struct Case {
    bool magic;
    int32_t version;
    int32_t length;
    bool randommonsters, seed, drones, vanilla;
  };
  // The shortest form with the magic is 18 bytes. Version 114 adds random monsters (19), 120 the
  // seed (20), and 205 the drones and dog jumping (22). Without the magic, version 205 is 22 - 4 =
  // 18 bytes, while 109 and 110 lack the compatibility byte too and take 13.
  const Case cases[] = {
      {true, 205, 22, true, true, true, false},   {true, 250, 22, true, true, true, false},
      {true, 204, 20, true, true, false, false},  {true, 120, 20, true, true, false, false},
      {true, 119, 19, true, false, false, false}, {true, 114, 19, true, false, false, false},
      {true, 113, 18, false, false, false, false}, {true, 7, 18, false, false, false, false},
      {false, 205, 18, true, true, true, false},  {false, 109, 13, false, false, false, true},
      {false, 110, 13, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.magic ? "magic " : "no magic ") << c.version);
    // Every byte after the version is 1, the console player lands on 1 too;
    // a marker byte 9 sits right after the header.
    std::vector<uint8_t> data;
    if (c.magic) data = {'D', 'E', 'M', 'O'};
    data.push_back(static_cast<uint8_t>(c.version));
    while (static_cast<int32_t>(data.size()) < c.length) data.push_back(1);
    // The parser gets one byte more than the header and must accept it, since the commands follow
    // there.
    data.push_back(9);
    demoheader_t h;
    ASSERT_EQ(G_ParseDemoHeader(data.data(), data.size(), h), DEMO_OK);
    EXPECT_EQ(h.length, c.length);
    EXPECT_EQ(h.vanilla, c.vanilla);
    EXPECT_EQ(h.randommonsters, c.randommonsters);
    // A field its version lacks must stay 0, not pick up the 1 that belongs to the next field.
    EXPECT_EQ(h.seed, c.seed ? 1 : 0);
    EXPECT_EQ(h.helperdrones, c.drones ? 1 : 0);
    EXPECT_EQ(h.compatibility, !c.vanilla);
    EXPECT_EQ(h.consoleplayer, 1);
    EXPECT_TRUE(h.present[3]);
    // One byte less is a header past the end.
    EXPECT_EQ(G_ParseDemoHeader(data.data(), static_cast<size_t>(c.length) - 1, h), DEMO_SHORT);
  }
}

TEST(DemoHeader, RefusesUnknownVersionsShortDataAndBadPlayers) {
  // All 13 bytes of the old form are here with a valid player 0, so only the version number can be
  // the ground for refusal.
  const uint8_t old[] = {107, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  demoheader_t h;
  EXPECT_EQ(G_ParseDemoHeader(old, sizeof old, h), DEMO_UNSUPPORTED);
  // The version is filled in even when it is refused.
  EXPECT_EQ(h.version, 107);
  EXPECT_EQ(G_ParseDemoHeader(old, 0, h), DEMO_SHORT);
  const uint8_t magiconly[] = {'D', 'E', 'M', 'O'};
  EXPECT_EQ(G_ParseDemoHeader(magiconly, sizeof magiconly, h), DEMO_SHORT);
  // A console player above 3 or not in the game; a header with nobody in it.
  struct Case {
    uint8_t console;
    bool present[4];
  };
  // The first row has everyone present but a player number past the last, the second names the one
  // absent player, and the third has no players at all.
  const Case bad[] = {{4, {true, true, true, true}}, {2, {true, true, false, true}}, {0, {false, false, false, false}}};
  for (const Case& c : bad) {
    SCOPED_TRACE(int{c.console});
    demoheader_t written = SampleHeader();
    written.consoleplayer = c.console;
    std::copy(c.present, c.present + 4, written.present);
    uint8_t header[DEMOHEADERSIZE];
    G_WriteDemoHeader(written, header);
    EXPECT_EQ(G_ParseDemoHeader(header, sizeof header, h), DEMO_BADPLAYER);
  }
}

TEST(DemoCommand, ElevenBytesWithoutSpecialsConsistencyChatOrSave) {
  // The fields a demo drops are set to nonzero values here, so their zeros after decoding prove
  // that they were not stored.
  ticcmd_t cmd{};
  cmd.forwardmove = -50;
  cmd.sidemove = 40;
  cmd.angleturn = -1280;
  cmd.consistancy = 0x1234;
  cmd.chatchar = 'h';
  cmd.buttons = BT_SPECIAL | 1;
  cmd.buttons2 = BT2_AFTERBURNER;
  cmd.savegame = 1;
  cmd.lookleftright = 14;
  cmd.flyup = 1;
  cmd.flydown = 0;
  cmd.look = 4096 - 512;
  uint8_t out[DEMOCMDSIZE];
  G_EncodeDemoCommand(cmd, out);
  // Signed values are stored in two's complement and 16-bit ones low byte first: -50 is 0xCE,
  // -1280 is 0xFB00 and so 0x00, 0xFB, and 3584 is 0x0E00. Of the buttons only BT_SPECIAL is
  // cleared; the 1 stays.
  const std::vector<uint8_t> expected = {0xCE, 40, 0x00, 0xFB, 1, 2, 0x00, 0x0E, 14, 1, 0};
  EXPECT_EQ(std::vector<uint8_t>(out, out + DEMOCMDSIZE), expected);
  const ticcmd_t back = G_DecodeDemoCommand(out);
  EXPECT_EQ(back.forwardmove, -50);
  EXPECT_EQ(back.sidemove, 40);
  EXPECT_EQ(back.angleturn, -1280);
  EXPECT_EQ(back.buttons, 1);
  EXPECT_EQ(back.buttons2, BT2_AFTERBURNER);
  EXPECT_EQ(back.look, 4096 - 512);
  EXPECT_EQ(back.lookleftright, 14);
  EXPECT_EQ(back.flyup, 1);
  EXPECT_EQ(back.consistancy, 0);
  EXPECT_EQ(back.chatchar, 0);
  EXPECT_EQ(back.savegame, 0);
}

// Only the recorder clears bit 7: a crafted demo's save special never saves
// over a slot, while its pause still plays.
TEST(DemoCommand, PlaybackKeepsPauseButDropsSaveSpecials) {
  struct Case {
    uint8_t buttons, played;
  };
  // With bit 7 set, only low bits of 1, the pause, survive; otherwise the whole byte becomes 0, so
  // no leftover bits act as plain buttons. 0x05 lacks bit 7 and passes unchanged.
  const Case cases[] = {{0x81, 0x81}, {0x82, 0}, {0x96, 0}, {0xBE, 0}, {0x05, 0x05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.buttons});
    uint8_t engine[DEMOCMDSIZE] = {};
    // The buttons are byte 4 in the engine's format and byte 3 in the old one.
    engine[4] = c.buttons;
    EXPECT_EQ(G_DecodeDemoCommand(engine).buttons, c.played);
    const uint8_t vanilla[VANILLACMDSIZE] = {0, 0, 0, c.buttons};
    EXPECT_EQ(G_DecodeVanillaDemoCommand(vanilla).buttons, c.played);
  }
}

TEST(DemoCommand, OldFormatIsFourBytesWithAByteOfTurn) {
  // The turn byte is the high byte of the angle: 0xFE is -2, and -2 * 256 = -512. 0xE0 is -32 as a
  // signed byte.
  const uint8_t in[VANILLACMDSIZE] = {25, 0xE0, 0xFE, BT_ATTACK};
  const ticcmd_t cmd = G_DecodeVanillaDemoCommand(in);
  EXPECT_EQ(cmd.forwardmove, 25);
  EXPECT_EQ(cmd.sidemove, -32);
  EXPECT_EQ(cmd.angleturn, -512);
  EXPECT_EQ(cmd.buttons, BT_ATTACK);
  EXPECT_EQ(cmd.look, 0);
}

}  // namespace
