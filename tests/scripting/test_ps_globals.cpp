// The map and world variable stores: names, conversions, hashing, the
// savegame block and the console commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "scripting/ps_globals.h"
#include "support/test_support.h"
#include "world/p_saveblocks.h"
#include "world/p_scriptvars.h"

namespace {

// Checks the script variable stores at three levels: the typed accessors, the bytes of their saved
// block, and the console commands. SetUp creates the map and world stores and TearDown releases
// them, so no variable carries over between tests. Strings, integers and floats are kept in
// separate lists within a store, and the block writes them in that order. Tests that need exact
// bytes build a store of their own and pass it to Block.
class Globals : public ::testing::Test {
 protected:
  void SetUp() override { PS_InitGlobals(); }
  void TearDown() override { PS_ShutDownGlobals(); }
  static std::vector<uint8_t> Block(const TGlobalVariablesList& list) {
    std::vector<uint8_t> out(list.StructureSize());
    // The buffer is sized by StructureSize, so a writer that disagreed with it would overrun or
    // leave a gap; the returned count must match.
    EXPECT_EQ(list.SaveToBuffer(out.data()), static_cast<int32_t>(out.size()));
    return out;
  }
  static std::string Console(const std::string& line) {
    TCapturePrint print;
    C_ExecuteCmd(line);
    return print.Text();
  }
};

TEST_F(Globals, NamesAreUpperCaseAndTypesSeparate) {
  SetMapInteger("a", 5);
  EXPECT_EQ(GetMapInteger("A"), 5);
  EXPECT_EQ(GetMapString("a"), "");
  // An integer can be read as a float, but not as a string.
  EXPECT_EQ(GetMapFloat("a"), 5.0f);
  EXPECT_EQ(MapVariables->GetInteger("a"), 5) << "the world's accessors reach the store";
  // Halves round to the even neighbour: 2.5 gives 2 while 3.5 gives 4.
  for (const auto& [value, rounded] : {std::pair{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}}) {
    SetMapFloat("f", value);
    EXPECT_EQ(GetMapInteger("f"), rounded) << value;
  }
  SetMapString("x", "one");
  SetMapInteger("x", 1);
  EXPECT_EQ(GetMapString("X"), "one");
  EXPECT_EQ(GetMapInteger("X"), 1);
  // One string, X, and two integers, A and X. The float F is in neither list.
  EXPECT_EQ(MapVariables->Strings().Count() + MapVariables->Integers().Count(), 3);
  EXPECT_EQ(GetWorldInteger("a"), 0) << "the scopes are apart";
}

TEST_F(Globals, HashIsDjb2InThirteenBits) {
  EXPECT_EQ(THashTable::Hash(""), 0);
  // From the seed 5381: 5381 * 33 + 65 = 177638, and its low 13 bits are 5606. Adding B gives
  // 177638 * 33 + 66 = 5862120, hence 4840. The empty string gives 0, not the seed.
  EXPECT_EQ(THashTable::Hash("A"), 5606);
  EXPECT_EQ(THashTable::Hash("AB"), 4840);
  // Many names, also colliding ones, each found at its own place.
  THashStringList list;
  // Thirteen bits allow 8192 hash values, so 20000 names must collide, and a lookup has to compare
  // the names themselves.
  for (int32_t i = 0; i < 20000; i++) list.Add("N" + std::to_string(i), nullptr);
  for (int32_t i = 0; i < 20000; i += 7) ASSERT_EQ(list.IndexOf("N" + std::to_string(i)), i);
  EXPECT_EQ(list.IndexOf("N3"), 3) << "a recent hit";
  // This list compares names as given; turning them to upper case is left to the variable stores.
  EXPECT_EQ(list.IndexOf("n3"), -1);
  EXPECT_EQ(list.IndexOf("M1"), -1);
}

TEST_F(Globals, BlockLayoutIsByteExact) {
  // A block holds three groups, strings, integers and floats, each led by a 32-bit little-endian
  // count; an empty store is thus 12 zero bytes. Names and string values carry a length and no
  // terminator, while numbers take four bytes.
  TGlobalVariablesList store;
  EXPECT_EQ(Block(store), std::vector<uint8_t>(12, 0));
  store.SetString("ab", "xyz");
  EXPECT_EQ(Block(store), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 3, 0, 0, 0, 'x', 'y', 'z', 0, 0, 0,
                                                0, 0, 0, 0, 0}));
  TGlobalVariablesList ints;
  ints.SetInteger("x", 7);
  EXPECT_EQ(Block(ints), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'X', 7, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Globals, LoadingReplacesTheStore) {
  // Two strings of one name (in lower case the second time) and a float.
  const std::vector<uint8_t> block = {2, 0, 0, 0, 1, 0, 0, 0, 'Q', 1, 0, 0, 0, 'a', 1, 0, 0, 0, 'q', 2, 0, 0, 0,
                                      'b', 'c', 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'F', 0x00, 0x00, 0x20, 0x40};
  // Present only before the load, to show that loading clears the store first.
  WorldVariables->SetInteger("gone", 1);
  EXPECT_EQ(WorldVariables->LoadFromBuffer(block.data(), static_cast<int32_t>(block.size())),
            static_cast<int32_t>(block.size()));
  EXPECT_EQ(GetWorldInteger("gone"), 0);
  EXPECT_EQ(GetWorldString("Q"), "bc") << "a repeated name replaces the earlier value";
  EXPECT_EQ(WorldVariables->Strings().Count(), 1);
  // The last four bytes are 0x40200000 in little-endian order, the single-precision 2.5.
  EXPECT_EQ(GetWorldFloat("f"), 2.5f);
  EXPECT_EQ(GetWorldInteger("f"), 2);
}

// A count or a length past the stored size must not read beyond it.
TEST_F(Globals, DamagedBlockWarnsAndLeavesTheStoreEmpty) {
  TGlobalVariablesList store;
  store.SetString("name", "value");
  store.SetInteger("n", 3);
  const std::vector<uint8_t> block = Block(store);
  // Byte 4 starts the first name's length, so the name now claims 255 bytes of a 38-byte block.
  std::vector<uint8_t> longname = block;
  longname[4] = 0xFF;
  std::vector<uint8_t> manyfloats = block;
  // The last four bytes are the float count, which now promises 127 entries with no data behind
  // it.
  manyfloats[manyfloats.size() - 4] = 0x7F;
  std::vector<uint8_t> negative = block;
  // Byte 7 is the top byte of that same name length; 0x80 makes it negative as a signed number,
  // which a check for too large a value alone would let through.
  negative[7] = 0x80;
  for (const auto& bad : {std::vector<uint8_t>(block.begin(), block.end() - 3), longname, manyfloats, negative,
                          std::vector<uint8_t>{}}) {
    TCapturePrint print;
    TGlobalVariablesList other;
    other.SetInteger("old", 1);
    EXPECT_EQ(other.LoadFromBuffer(bad.data(), static_cast<int32_t>(bad.size())), -1);
    EXPECT_EQ(print.Text(), "I_Warning: TGlobalVariablesList.LoadFromBuffer(): Damaged block\r\n");
    // 12 bytes are three zero counts: the old variable is gone although the load failed.
    EXPECT_EQ(other.StructureSize(), 12);
  }
}

// The savegame holds both stores by their sizes; a damaged one fails the
// check before anything is replaced.
TEST_F(Globals, SavegameBlockCarriesBothStores) {
  SetWorldInteger("x", 7);
  TSaveWriter out;
  P_ArchiveBlock(SB_SCRIPTVARIABLES, out);
  // Each store is preceded by its size. The map store is empty, giving size 12 and 12 zero bytes;
  // the world store follows at offset 16 with size 21.
  std::vector<uint8_t> expected = {12, 0, 0, 0};
  expected.resize(16, 0);
  const std::vector<uint8_t> world = {21, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'X', 7, 0, 0, 0, 0, 0, 0, 0};
  expected.insert(expected.end(), world.begin(), world.end());
  EXPECT_EQ(out.Bytes(), expected);

  // Set after saving, so unarchiving must remove it again.
  SetMapString("gone", "1");
  TSaveReader check(out.Bytes().data(), out.Bytes().size());
  EXPECT_TRUE(P_CheckBlock(SB_SCRIPTVARIABLES, check, 205, "E1M1"));
  EXPECT_EQ(check.Pos(), out.Bytes().size());
  TSaveReader in(out.Bytes().data(), out.Bytes().size());
  P_UnArchiveBlock(SB_SCRIPTVARIABLES, in, 205);
  EXPECT_EQ(GetMapString("GONE"), "");
  EXPECT_EQ(GetWorldInteger("X"), 7);

  std::vector<uint8_t> damaged = out.Bytes();
  damaged[16 + 4 + 4] = 9;  // the world store's integer count runs past its size
  std::vector<uint8_t> oversized = out.Bytes();
  // The world store's size now exceeds the bytes left. The check fails without a message, unlike
  // the damaged count.
  oversized[16] = 200;
  const struct {
    std::vector<uint8_t> bytes;
    const char* warning;
  } cases[] = {
      {damaged, "I_Warning: TGlobalVariablesList.LoadFromBuffer(): Damaged block\r\n"},
      {oversized, ""},
  };
  for (const auto& c : cases) {
    TCapturePrint print;
    TSaveReader bad(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(P_CheckBlock(SB_SCRIPTVARIABLES, bad, 205, "E1M1"));
    EXPECT_EQ(print.Text(), c.warning);
  }
  EXPECT_EQ(GetWorldInteger("X"), 7) << "a check changes nothing";
}

TEST_F(Globals, ConsoleCommandsSetAndShowVariables) {
  EXPECT_EQ(Console("setmapvar count 7"), "");
  EXPECT_EQ(MapVariables->Integers().IndexOf("COUNT"), 0);
  Console("setmapvar pi 3.14");
  EXPECT_EQ(Console("getmapvar pi"), "[PI]=3.140\r\n");
  Console("setmapvar msg hello world");
  EXPECT_EQ(GetMapString("MSG"), "hello world");
  Console("setmapvar count 2.5");
  // COUNT is now a float, yet its integer reads 0: neither the earlier 7 nor 2.5 rounded.
  EXPECT_EQ(GetMapInteger("COUNT"), 0);
  Console("setmapvar count");
  // MSG took index 0 among the strings, so COUNT comes second.
  EXPECT_EQ(MapVariables->Strings().IndexOf("COUNT"), 1) << "an empty string variable";
  EXPECT_EQ(Console("getmapvar count msg x"),
            "[COUNT]=\r\n[MSG]=hello world\r\n[X] - (undeclared map variable)\r\n");
  Console("setworldvar n 3");
  EXPECT_EQ(Console("getworldvar n"), "[N]=3\r\n");
  EXPECT_EQ(Console("getmapvar"), "Please specify the names of the map variables to display.\r\n");
  EXPECT_EQ(Console("setworldvar"), "Please specify the names of the world variable to set.\r\n");
}

}  // namespace
