/*
 * Checks the byte layout that P_WriteMobjRecord and P_WriteMobjParamNode produce and that their
 * readers take back. SetUp fills one object with a byte pattern and real references, and the tests
 * write it, compare the bytes at fixed offsets, read it back or damage single words. A record
 * cannot hold pointers, so target, tracer and master travel as keys, the player as a number, and
 * the function and parameters as flags. The reader hands these over in a mobjrecordrefs_t and
 * leaves the pointers null, so that the caller can resolve them once the objects exist.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "resources/m_lebytes.h"
#include "thinker_fixture.h"
#include "world/p_customparams.h"
#include "world/p_mobjsave.h"

namespace {

// Table sizes handed to the reader. Valid numbers run from 0 to one less, so states end at 9 and
// types at 7.
constexpr int32_t kStates = 10;
constexpr int32_t kTypes = 8;

class MobjSave : public TThinkerTest {
 protected:
  void SetUp() override {
    TThinkerTest::SetUp();
    // Three separate objects give three different keys, so a swapped reference shows.
    target = NewMobj();
    tracer = NewMobj();
    master = NewMobj();
    // Every byte of the record differs from its neighbours, so a field written
    // at the wrong place or with the wrong width shows.
    auto* bytes = reinterpret_cast<uint8_t*>(&mo);
    // Seven is odd, so the pattern passes through all 256 byte values before it repeats. It also
    // leaves garbage in the pointers, which is why the assignments below must follow the fill.
    for (size_t i = 0; i < sizeof(mo); i++) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    mo.thinker = {&ring, &ring, P_MobjThinker};
    mo.sectornext = mo.sectorprev = target;
    mo.subsector = &subsector;
    mo.touchingsectors = reinterpret_cast<sectornode_t*>(&subsector);
    mo.target = target;
    mo.tracer = tracer;
    mo.master = master;
    mo.player = &players[2];
    // The list head still holds pattern bytes here and has to be null before a parameter is added
    // to the list.
    mo.customparams = nullptr;
    P_SetMobjCustomParam(&mo, "P", 1);
    // Type 7 is the highest that kTypes allows. State and previous state differ so that an
    // exchange of the two is noticed.
    mo.type = 7;
    mo.state = 5;
    mo.prevstate = 6;
  }

  // The buffer is four bytes longer than a record and filled with 0xEE. The byte behind the record
  // shows an overrun, and a byte the writer skips keeps 0xEE, so padding passes as zero only if it
  // was really stored.
  std::vector<uint8_t> Write(const mobj_t& m) {
    std::vector<uint8_t> out(MOBJ_RECORD_SIZE + 4, 0xEE);
    P_WriteMobjRecord(m, out.data());
    EXPECT_EQ(out[MOBJ_RECORD_SIZE], 0xEE) << "wrote past the record";
    out.resize(MOBJ_RECORD_SIZE);
    return out;
  }

  // Only the addresses of ring and subsector matter: they give the object non-null links that the
  // writer has to drop.
  thinker_t ring{};
  subsector_t subsector{};
  mobj_t mo{};
  mobj_t* target = nullptr;
  mobj_t* tracer = nullptr;
  mobj_t* master = nullptr;
};

TEST_F(MobjSave, FieldsLandAtTheirOffsets) {
  const std::vector<uint8_t> out = Write(mo);
  const uint8_t* b = out.data();
  // The offsets are plain numbers instead of the MRO_ constants, so a constant that moves makes
  // the test fail. Player 2 is expected as 3, because the record stores the index plus one.
  const std::pair<int32_t, uint32_t> words[] = {
      {12, uint32_t(mo.x)}, {16, uint32_t(mo.y)}, {20, uint32_t(mo.z)}, {32, mo.angle}, {36, mo.roll},
      {40, uint32_t(mo.sprite)}, {44, uint32_t(mo.frame)}, {48, uint32_t(mo.blockcell)}, {52, uint32_t(mo.blockslot)},
      {60, uint32_t(mo.floorz)}, {64, uint32_t(mo.ceilingz)}, {68, uint32_t(mo.radius)}, {72, uint32_t(mo.height)},
      {76, uint32_t(mo.momx)}, {80, uint32_t(mo.momy)}, {84, uint32_t(mo.momz)}, {88, uint32_t(mo.oldx)},
      {92, uint32_t(mo.oldy)}, {96, uint32_t(mo.oldz)}, {100, uint32_t(mo.deltax)}, {104, uint32_t(mo.deltay)},
      {108, uint32_t(mo.deltaz)}, {112, uint32_t(mo.movedxy)}, {116, uint32_t(mo.moved)},
      {120, uint32_t(mo.idledistance)}, {124, uint32_t(mo.statestamp)}, {128, uint32_t(mo.refitstamp)}, {132, 7},
      {140, uint32_t(mo.tics)}, {144, 5}, {148, 6}, {152, mo.flags}, {156, mo.flags_ex}, {160, mo.flags2_ex},
      {168, uint32_t(mo.alpha)}, {172, uint32_t(mo.bobphase)}, {176, uint32_t(mo.health)},
      {180, uint32_t(mo.movedir)}, {184, uint32_t(mo.movecount)}, {188, target->key},
      {192, uint32_t(mo.reactiontime)}, {196, uint32_t(mo.threshold)}, {200, 3}, {204, uint32_t(mo.lastlook)},
      {228, uint32_t(mo.patrolrange)}, {232, tracer->key}, {236, uint32_t(mo.fastchasetics)},
      {240, uint32_t(mo.friction)}, {244, uint32_t(mo.movefactor)}, {252, 1}, {256, mo.key},
      {260, uint32_t(mo.floorclip)}, {264, uint32_t(mo.interpolationprev.x)}, {268, uint32_t(mo.interpolationprev.y)},
      {272, uint32_t(mo.interpolationprev.z)}, {276, mo.interpolationprev.angle},
      {280, uint32_t(mo.interpolationthis.x)}, {284, uint32_t(mo.interpolationthis.y)},
      {288, uint32_t(mo.interpolationthis.z)}, {292, mo.interpolationthis.angle},
      {296, uint32_t(mo.interpolationreset)}, {300, uint32_t(mo.customdropitem)}, {304, uint32_t(mo.ArmorInc)},
      {308, uint32_t(mo.EnergyInc)}, {312, uint32_t(mo.ShieldInc)}, {316, uint32_t(mo.ArmorSet)},
      {320, uint32_t(mo.EnergySet)}, {324, uint32_t(mo.ShieldSet)}, {328, uint32_t(mo.AmmoAdd[0])},
      {332, uint32_t(mo.AmmoAdd[1])}, {336, uint32_t(mo.AmmoAdd[2])}, {340, uint32_t(mo.AmmoAdd[3])},
      {356, uint32_t(mo.bouncecount)}, {360, uint32_t(mo.wallbouncefactor)}, {364, master->key},
      {368, uint32_t(mo.trailsearchtime)}, {372, uint32_t(mo.trailfollowtime)}, {376, uint32_t(mo.traillasttime)},
      {380, uint32_t(mo.randomvalue)}, {384, uint32_t(mo.lightframe)}, {388, uint32_t(mo.scale)},
      {392, uint32_t(mo.pushfactor)}, {396, uint32_t(mo.gravity)}, {400, mo.flags3_ex}, {404, mo.flags4_ex},
      {408, uint32_t(mo.spriteframe)},
      // Pointer slots: the function as a flag, the rest nothing.
      {0, 0}, {4, 0}, {8, 1}, {24, 0}, {28, 0}, {56, 0}, {136, 0}, {248, 0},
  };
  // Catches an offset listed twice, which would otherwise upset the byte total at the end.
  std::set<int32_t> seen;
  for (const auto& [offset, value] : words) {
    EXPECT_EQ(static_cast<uint32_t>(GetLE32(b + offset)), value) << "offset " << offset;
    EXPECT_TRUE(seen.insert(offset).second) << offset;
  }
  EXPECT_EQ(b[164], mo.renderstyle);
  // Nine 16-bit values fill bytes 208 to 225. Bytes 226 and 227 pad up to the next word at 228.
  const int16_t spawn[9] = {mo.spawnpoint.x,        mo.spawnpoint.y,     mo.spawnpoint.height,
                            mo.spawnpoint.word2,    mo.spawnpoint.minskill, mo.spawnpoint.word4,
                            mo.spawnpoint.angle,    mo.spawnpoint.type,  mo.spawnpoint.options};
  for (int i = 0; i < 9; i++) EXPECT_EQ(static_cast<int16_t>(GetLE16(b + 208 + 2 * i)), spawn[i]) << i;
  // The nine weapon bytes end at 352, and three bytes of padding lead to the word at 356.
  EXPECT_EQ(std::memcmp(b + 344, mo.WeaponAdd, 9), 0);
  for (int32_t pad : {165, 166, 167, 226, 227, 353, 354, 355}) EXPECT_EQ(b[pad], 0) << pad;
  // Every byte is accounted for: 100 words, the style byte, 18 spawn bytes,
  // 9 weapon bytes and 8 of padding.
  EXPECT_EQ(seen.size() * 4 + 1 + 18 + 9 + 8, size_t{MOBJ_RECORD_SIZE});
}

// Zero stands for absence in all six slots. Storing the player as index plus one keeps player 0,
// written as 1, apart from no player.
TEST_F(MobjSave, NilReferencesAndNoParametersWriteZero) {
  mo.target = mo.tracer = mo.master = nullptr;
  mo.player = nullptr;
  mo.customparams = nullptr;
  mo.thinker.function = nullptr;
  const std::vector<uint8_t> out = Write(mo);
  for (int32_t offset : {8, 188, 200, 232, 252, 364}) EXPECT_EQ(GetLE32(out.data() + offset), 0) << offset;
}

TEST_F(MobjSave, ReadingBackRestoresAllButStampsAndReferences) {
  const std::vector<uint8_t> out = Write(mo);
  mobj_t back;
  // A field the reader forgets keeps 0xA5 bytes, so it fails the null and zero checks below
  // instead of passing by luck.
  std::memset(&back, 0xA5, sizeof(back));
  mobjrecordrefs_t refs;
  ASSERT_TRUE(P_ReadMobjRecord(out.data(), kStates, kTypes, back, refs));
  EXPECT_EQ(refs.target, target->key);
  EXPECT_EQ(refs.tracer, tracer->key);
  EXPECT_EQ(refs.master, master->key);
  EXPECT_EQ(refs.player, 2);
  EXPECT_TRUE(refs.hasfunction);
  EXPECT_TRUE(refs.hasparams);
  // The record holds nonzero stamps from the pattern, yet the reader clears them.
  EXPECT_EQ(back.statestamp, 0);
  EXPECT_EQ(back.refitstamp, 0);
  EXPECT_EQ(back.touchingsectors, nullptr);
  for (const void* p : {static_cast<const void*>(back.thinker.prev), static_cast<const void*>(back.thinker.next),
                        static_cast<const void*>(back.sectornext), static_cast<const void*>(back.subsector),
                        static_cast<const void*>(back.target), static_cast<const void*>(back.player),
                        static_cast<const void*>(back.customparams)})
    EXPECT_EQ(p, nullptr);
  // The record only says that there was a function, so the caller has to set it from
  // refs.hasfunction.
  EXPECT_EQ(back.thinker.function, nullptr);
  EXPECT_EQ(back.visitmark, 0u);

  // Written again, only the stamps and what the caller resolves differ.
  const std::vector<uint8_t> again = Write(back);
  const std::set<int32_t> differ{8, 124, 128, 188, 200, 232, 252, 364};
  // Clearing the low two bits finds the word a byte belongs to: bytes 188 to 191 all give 188, the
  // target key.
  for (int32_t i = 0; i < MOBJ_RECORD_SIZE; i++)
    if (!differ.contains(i & ~3)) EXPECT_EQ(again[i], out[i]) << "byte " << i;
}

TEST_F(MobjSave, NumbersOutsideTheTablesAreRefused) {
  const std::vector<uint8_t> good = Write(mo);
  // Each number lies just outside its range. A player word of 5 would mean index 4, and -1 is
  // refused as well, although 0 is accepted as no player.
  struct Case {
    int32_t offset;
    int32_t value;
  } cases[] = {{MRO_STATE, kStates}, {MRO_STATE, -1},   {MRO_PREVSTATE, kStates}, {MRO_TYPE, kTypes},
               {MRO_TYPE, -1},       {MRO_PLAYER, 5},   {MRO_PLAYER, -1}};
  for (const Case& c : cases) {
    // A fresh copy for each case leaves one bad word in the record, so the refusal can only come
    // from that word.
    std::vector<uint8_t> bad = good;
    PutLE32(bad.data() + c.offset, c.value);
    mobj_t back;
    std::memset(&back, 0x5A, sizeof(back));
    // The reader has to check its numbers before it stores anything, since a refused record must
    // leave the destination byte for byte as it was.
    const mobj_t before = back;
    mobjrecordrefs_t refs;
    EXPECT_FALSE(P_ReadMobjRecord(bad.data(), kStates, kTypes, back, refs)) << c.offset << " " << c.value;
    EXPECT_EQ(std::memcmp(&back, &before, sizeof(back)), 0) << "untouched";
  }
  mobj_t back;
  mobjrecordrefs_t refs;
  std::vector<uint8_t> edge = good;
  // The accepted edges: player word 0 reads back as -1, and state 9 is the last one in the table.
  PutLE32(edge.data() + MRO_PLAYER, 0);
  PutLE32(edge.data() + MRO_STATE, kStates - 1);
  EXPECT_TRUE(P_ReadMobjRecord(edge.data(), kStates, kTypes, back, refs));
  EXPECT_EQ(refs.player, -1);
}

// A node is a length byte, the name padded with zeros up to byte 67, the value at 68 and a word at
// 72 that tells whether another node follows. Names come out in upper case.
TEST_F(MobjSave, ParameterNodes) {
  mobj_t* owner = NewMobj();
  P_SetMobjCustomParam(owner, "first", -5);
  P_SetMobjCustomParam(owner, "second", 0x12345678);  // front of the list
  uint8_t node[MOBJ_PARAM_NODE_SIZE + 1];
  node[MOBJ_PARAM_NODE_SIZE] = 0xEE;
  // The fill proves that the writer clears the unused part of the name itself.
  std::memset(node, 0xCC, MOBJ_PARAM_NODE_SIZE);
  P_WriteMobjParamNode(*owner->customparams, node);
  EXPECT_EQ(node[MOBJ_PARAM_NODE_SIZE], 0xEE);
  EXPECT_EQ(node[0], 6);
  EXPECT_EQ(std::memcmp(node + 1, "SECOND", 6), 0);
  for (int32_t i = 7; i < 68; i++) EXPECT_EQ(node[i], 0) << i;
  EXPECT_EQ(GetLE32(node + 68), 0x12345678);
  EXPECT_NE(GetLE32(node + 72), 0);

  mobjparamnode_t read;
  ASSERT_TRUE(P_ReadMobjParamNode(node, read));
  EXPECT_EQ(read.name, "SECOND");
  EXPECT_EQ(read.value, 0x12345678);
  EXPECT_TRUE(read.more);

  P_WriteMobjParamNode(*owner->customparams->next, node);
  EXPECT_EQ(GetLE32(node + 72), 0);
  EXPECT_EQ(GetLE32(node + 68), -5);
  ASSERT_TRUE(P_ReadMobjParamNode(node, read));
  EXPECT_EQ(read.name, "FIRST");
  EXPECT_FALSE(read.more);

  // The length byte alone decides the size: 64 is accepted although only FIRST and zeros are
  // stored there. At 65 the node is refused, even though the bytes up to 67 would have room.
  node[0] = 64;
  EXPECT_TRUE(P_ReadMobjParamNode(node, read));
  EXPECT_EQ(read.name.size(), 64u);
  node[0] = 65;
  EXPECT_FALSE(P_ReadMobjParamNode(node, read));
}

}  // namespace
