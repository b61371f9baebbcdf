// The player record's byte form: positions, references, held ranges, round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/d_ticcmdbytes.h"
#include "mobj_fixture.h"
#include "resources/m_lebytes.h"
#include "world/p_playerbytes.h"
#include "world/p_playermove.h"

namespace {

// Checks a fixed byte layout from both sides. Write turns a player into a record, the tests look
// at single offsets or damage single bytes, and P_ReadPlayerRecord builds a player from the
// result. Objects are stored by key and weapon states by number, so the objects behind the keys
// must exist when a record is read.
class PlayerRecord : public TMobjTest {
 protected:
  static std::vector<uint8_t> Write(const player_t& p) {
    // One byte more than a record, with a mark in it that a write past the end would change; it is
    // taken off again before the record is returned.
    std::vector<uint8_t> out(PLAYERRECORDBYTES + 1, 0xEE);
    P_WritePlayerRecord(p, out.data());
    EXPECT_EQ(out[PLAYERRECORDBYTES], 0xEE) << "wrote past the record";
    out.pop_back();
    return out;
  }
};

TEST_F(PlayerRecord, FieldsLandAtTheirOffsets) {
  const int32_t type = NewType();
  mobj_t* self = Spawn(type);
  mobj_t* lock = Spawn(type);
  mobj_t* engine = Spawn(type);
  mobj_t* voice = Spawn(type);
  player_t p{};
  p.mo = self;
  // Set although it is not stored: the record holds 0 here and reading gives null. The same object
  // as locktarget is stored by its key, which shows that the 0 belongs to the field and not to the
  // object.
  p.attacker = lock;
  p.playerstate = PST_DEAD;
  p.viewz = 0x11223344;
  p.hoverbob = -2;
  p.viewheight = 28 * U;
  p.health = 77;
  p.roll = -6;
  p.readyweapon = wp_superepc;
  p.pendingweapon = wp_nochange;
  std::strcpy(p.message, "Rapid Shield Depleted");
  std::strcpy(p.playername, "SIXTEEN-LETTERS!");
  p.psprites[ps_weapon].state = &states[5];
  p.psprites[ps_weapon].sy = 32 * U;
  p.psprites[ps_flash].state = nullptr;
  p.locktarget = lock;
  p.enginesound = engine;
  p.messagesound = voice;
  p.quakestrength = 9;
  p.cmd.forwardmove = 50;
  p.cmd.look = 0xF00;
  p.visitedsecret = 1;
  p.missionhistory[0][0].episode = 0x31;
  // The value sits in the top byte, which little-endian order puts last. With 27 entries of 28
  // bytes from 740 on, that is byte 740 + 756 - 1 = 1495, right before held1496.
  p.missionhistory[2][8].flight = 0x2A000000;
  p.held1496 = 0x32;
  p.missionrating.episode = 0x41;
  p.missionrating.flight = 0x42000000;
  p.secondaryobjective = 1;
  p.radarjammed = 1;

  const std::vector<uint8_t> b = Write(p);
  EXPECT_EQ(GetLE32(&b[PRO_MO]), 0) << "own object";
  EXPECT_EQ(b[PRO_PLAYERSTATE], PST_DEAD);
  EXPECT_EQ(GetLE32(&b[PRO_VIEWZ]), 0x11223344);
  EXPECT_EQ(GetLE32(&b[PRO_HOVERBOB]), -2);
  EXPECT_EQ(GetLE32(&b[PRO_VIEWHEIGHT]), 28 * U);
  EXPECT_EQ(b[30], 0xFA) << "roll";
  EXPECT_EQ(GetLE32(&b[PRO_HEALTH]), 77);
  EXPECT_EQ(b[157], wp_superepc);
  EXPECT_EQ(b[158], wp_nochange);
  EXPECT_EQ(b[PRO_MESSAGE], 21);
  EXPECT_EQ(std::memcmp(&b[PRO_MESSAGE + 1], "Rapid Shield Depleted", 21), 0);
  EXPECT_EQ(b[PRO_MESSAGE + 22], 0) << "the rest of the text is zero";
  EXPECT_EQ(GetLE32(&b[PRO_ATTACKER]), 0) << "attacker";
  EXPECT_EQ(GetLE32(&b[PRO_PSPRITES]), 5);
  EXPECT_EQ(GetLE32(&b[PRO_PSPRITES + 12]), 32 * U);
  // State number 0 stands for no state, so null is written as 0 and comes back as null.
  EXPECT_EQ(GetLE32(&b[PRO_PSPRITES + 16]), 0) << "flash layer off";
  EXPECT_EQ(b[PRO_PLAYERNAME], 16);
  EXPECT_EQ(std::memcmp(&b[PRO_PLAYERNAME + 1], "SIXTEEN-LETTERS!", 16), 0);
  EXPECT_EQ(static_cast<uint32_t>(GetLE32(&b[PRO_LOCKTARGET])), lock->key);
  EXPECT_EQ(static_cast<uint32_t>(GetLE32(&b[PRO_ENGINESOUND])), engine->key);
  EXPECT_EQ(static_cast<uint32_t>(GetLE32(&b[PRO_MESSAGESOUND])), voice->key);
  EXPECT_EQ(GetLE32(&b[1594]), 9) << "earthquake strength";
  EXPECT_EQ(b[293], 1) << "visited secret";
  EXPECT_EQ(b[740], 0x31) << "mission history";
  EXPECT_EQ(b[1495], 0x2A) << "episode 3, map 9, flight";
  EXPECT_EQ(b[1496], 0x32);
  EXPECT_EQ(b[274], 1) << "secondary objective";
  EXPECT_EQ(b[275], 1) << "radar jammed";
  EXPECT_EQ(b[1497], 0x41) << "mission rating";
  EXPECT_EQ(b[1524], 0x42);
  uint8_t cmd[TICCMDBYTES];
  D_WriteTiccmd(p.cmd, cmd);
  EXPECT_EQ(std::memcmp(&b[PRO_CMD], cmd, TICCMDBYTES), 0);

  // Read back, the references come back through their keys and numbers.
  player_t back{};
  back.mo = self;
  P_ReadPlayerRecord(b.data(), back);
  EXPECT_EQ(back.mo, self) << "left as it was";
  EXPECT_EQ(back.attacker, nullptr);
  EXPECT_EQ(back.locktarget, lock);
  EXPECT_EQ(back.enginesound, engine);
  EXPECT_EQ(back.messagesound, voice);
  EXPECT_EQ(back.psprites[ps_weapon].state, &states[5]);
  EXPECT_EQ(back.psprites[ps_flash].state, nullptr);
  EXPECT_STREQ(back.message, "Rapid Shield Depleted");
  EXPECT_STREQ(back.playername, "SIXTEEN-LETTERS!");
  EXPECT_EQ(back.roll, -6);
  EXPECT_EQ(back.cmd.look, 0xF00);
  // Writing the read player again must give the same record, which also covers fields without a
  // check of their own.
  EXPECT_EQ(Write(back), b);
}

TEST_F(PlayerRecord, WeaponFieldsKeepTheirPlaces) {
  player_t p{};
  // Two separate bits, 8 and 2, so the 10 expected below shows that both are kept.
  p.weaponsides = WS_NUKE | WS_PLASMASPREADER;
  p.plasmabombdelay = 7;
  p.energydrain = -1;
  p.weaponvalues[8] = 1234;
  const std::vector<uint8_t> b = Write(p);
  EXPECT_EQ(GetLE32(&b[57]), 10) << "alternation bits";
  EXPECT_EQ(GetLE32(&b[132]), 7) << "plasma-bomb delay";
  EXPECT_EQ(GetLE32(&b[570]), -1) << "drain counter";
  player_t back{};
  P_ReadPlayerRecord(b.data(), back);
  EXPECT_EQ(back.weaponsides, WS_NUKE | WS_PLASMASPREADER);
  EXPECT_EQ(back.plasmabombdelay, 7);
  EXPECT_EQ(back.energydrain, -1);
  EXPECT_EQ(back.weaponvalues[8], 1234);
}

// Every byte outside the references, texts, enumerations and the bob's range
// survives a read and a write, held ranges included.
TEST_F(PlayerRecord, DecodeThenEncodeKeepsTheBytes) {
  std::vector<uint8_t> in(PLAYERRECORDBYTES);
  // Neighbouring bytes differ by 37 and a value comes back only after 256 bytes, so a field read
  // from a shifted place or left out shows up.
  for (int32_t i = 0; i < PLAYERRECORDBYTES; i++) in[i] = static_cast<uint8_t>(i * 37 + 11);
  const int32_t zeroed[] = {PRO_MO, PRO_ATTACKER, PRO_PSPRITES, PRO_PSPRITES + 16, PRO_LOCKTARGET,
                            PRO_ENGINESOUND, PRO_MESSAGESOUND};
  // The pattern would be a key or state number that refers to nothing, which is read as none and
  // written as 0.
  for (int32_t at : zeroed) PutLE32(&in[at], 0);
  PutLE32(&in[PRO_BOB], MAXBOB - 3);
  in[PRO_PLAYERSTATE] = PST_REBORN;
  in[157] = wp_gravitywave;
  in[158] = wp_nochange;
  const char* text = "Night Vision Depleted";
  in[PRO_MESSAGE] = static_cast<uint8_t>(std::strlen(text));
  // The writer fills the unused text with zeros, so bytes of the pattern behind the text would not
  // come back.
  std::memset(&in[PRO_MESSAGE + 1], 0, 255);
  std::memcpy(&in[PRO_MESSAGE + 1], text, std::strlen(text));
  in[PRO_PLAYERNAME] = 3;
  std::memset(&in[PRO_PLAYERNAME + 1], 0, 16);
  std::memcpy(&in[PRO_PLAYERNAME + 1], "Ann", 3);

  player_t p{};
  TCapturePrint quiet;
  P_ReadPlayerRecord(in.data(), p);
  // A silent read shows that no value was out of range and replaced.
  EXPECT_EQ(quiet.Text(), "");
  const std::vector<uint8_t> out = Write(p);
  for (int32_t i = 0; i < PLAYERRECORDBYTES; i++) ASSERT_EQ(out[i], in[i]) << "byte " << i;
}

TEST_F(PlayerRecord, BadValuesAreWarnedAndReadAsNone) {
  player_t good{};
  good.readyweapon = wp_standardepc;
  good.pendingweapon = wp_nochange;
  std::strcpy(good.playername, "Bo");
  const std::vector<uint8_t> base = Write(good);
  struct Case {
    int32_t offset;
    int32_t value;
    bool word;
    const char* warning;
  } cases[] = {
      {PRO_PSPRITES, numstates, true, "P_ReadPlayerRecord(): Weapon layer state"},
      {PRO_PSPRITES + 16, -3, true, "P_ReadPlayerRecord(): Weapon layer state -3"},
      {PRO_LOCKTARGET, 4242, true, "P_ReadPlayerRecord(): No map object has the key 4242"},
      {PRO_PLAYERNAME, 200, false, "P_ReadPlayerRecord(): Text of 200 characters cut to 16"},
      {PRO_PLAYERSTATE, 7, false, "P_ReadPlayerRecord(): Unknown player state 7"},
      {157, NUMWEAPONS, false, "P_ReadPlayerRecord(): Unknown weapon 9 in hand"},
      {158, 12, false, "P_ReadPlayerRecord(): Unknown pending weapon 12"},
      {PRO_BOB, 0x7FFFFFFF, true, "P_ReadPlayerRecord(): Bob 2147483647 outside 0..1048576"},
      {PRO_BOB, -1, true, "P_ReadPlayerRecord(): Bob -1 outside 0..1048576"},
  };
  // Each case starts from a fresh copy of the good record and damages one value, as a 32-bit word
  // or a single byte. A bad value does not stop the read: it prints a warning and the field gets
  // something usable, such as a bob within 0..16 * U or a name cut from 200 characters to 16.
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = base;
    if (c.word) PutLE32(&bad[c.offset], c.value);
    else bad[c.offset] = static_cast<uint8_t>(c.value);
    player_t back{};
    TCapturePrint print;
    P_ReadPlayerRecord(bad.data(), back);
    // Looks for a part of the output, as the first warning leaves out its number, which depends on
    // numstates.
    EXPECT_NE(print.Text().find(c.warning), std::string::npos) << c.warning << " in " << print.Text();
    EXPECT_EQ(back.psprites[ps_weapon].state, nullptr);
    EXPECT_EQ(back.psprites[ps_flash].state, nullptr);
    EXPECT_EQ(back.locktarget, nullptr);
    EXPECT_LE(std::strlen(back.playername), 16u);
    EXPECT_LE(back.playerstate, PST_REBORN);
    EXPECT_LT(back.readyweapon, NUMWEAPONS);
    // wp_nochange is no weapon but is a valid pending value, so it needs its own allowance.
    EXPECT_TRUE(back.pendingweapon < NUMWEAPONS || back.pendingweapon == wp_nochange);
    EXPECT_GE(back.bob, 0);
    EXPECT_LE(back.bob, MAXBOB);
  }
}

}  // namespace
