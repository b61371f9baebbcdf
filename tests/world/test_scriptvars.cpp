// The map and world variable store the actions read and write until the
// scripting layer brings its own: names, conversions and the savegame block.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_support.h"
#include "world/p_scriptvars.h"

namespace {

// Names match whatever their case. Strings are held apart from numbers: an integer reads back as a
// float but not as a string, and one name can carry a string and an integer side by side.
TEST(ScriptVariables, NamesAreUpperCaseAndTypesSeparate) {
  TScriptVariableStore store;
  store.SetInteger("a", 5);
  EXPECT_EQ(store.GetInteger("A"), 5);
  EXPECT_EQ(store.GetString("a"), "");
  EXPECT_EQ(store.GetFloat("a"), 5.0f);
  store.SetString("x", "one");
  store.SetInteger("x", 1);
  EXPECT_EQ(store.GetString("X"), "one");
  EXPECT_EQ(store.GetInteger("X"), 1);
  store.SetInteger("A", 6);
  EXPECT_EQ(store.GetInteger("a"), 6) << "replaced, not added";
  // Twelve bytes are the three group counts, a string record takes 8 plus its name and value, and
  // an integer record 8 plus its name: 12 + 12 + 9 + 9 = 42. A second "A" would make it 51.
  EXPECT_EQ(store.StructureSize(), 12 + (8 + 1 + 3) + (8 + 1) + (8 + 1));
}

TEST(ScriptVariables, MissingReadsAreEmptyAndFloatsRoundToEven) {
  TScriptVariableStore store;
  EXPECT_EQ(store.GetString("none"), "");
  EXPECT_EQ(store.GetInteger("none"), 0);
  EXPECT_EQ(store.GetFloat("none"), 0.0f);
  const struct {
    float value;
    // The first three values are ties and go to the even neighbour. Rounding halves away from zero
    // would turn 2.5 into 3 and -2.5 into -3.
    int32_t rounded;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {1.25f, 1}};
  for (const auto& c : cases) {
    store.SetFloat("f", c.value);
    EXPECT_EQ(store.GetInteger("F"), c.rounded) << c.value;
  }
}

TEST(ScriptVariables, BlockLayoutIsByteExact) {
  TScriptVariableStore store;
  EXPECT_EQ(store.SaveToBuffer(), std::vector<uint8_t>(12, 0));
  store.SetString("ab", "xyz");
  // String count, name length, name, value length, value, then two zero counts, all numbers 32-bit
  // little-endian: 4 + 6 + 7 + 8 = 25 bytes. The name is stored in upper case.
  const std::vector<uint8_t> block = {1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 3, 0, 0, 0, 'x', 'y', 'z',
                                      0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(store.SaveToBuffer(), block);
  EXPECT_EQ(store.StructureSize(), 25);
}

TEST(ScriptVariables, BlockReadsBackAndReplacesTheStore) {
  TScriptVariableStore store;
  store.SetString("s", "text");
  store.SetInteger("i", -7);
  store.SetFloat("f", 0.1f);
  const std::vector<uint8_t> block = store.SaveToBuffer();
  TScriptVariableStore other;
  other.SetInteger("gone", 1);
  EXPECT_EQ(other.LoadFromBuffer(block.data(), static_cast<int32_t>(block.size())), static_cast<int32_t>(block.size()));
  EXPECT_EQ(other.GetInteger("gone"), 0);
  EXPECT_EQ(other.GetString("S"), "text");
  EXPECT_EQ(other.GetInteger("I"), -7);
  EXPECT_EQ(other.GetFloat("F"), 0.1f);
  EXPECT_EQ(other.SaveToBuffer(), block);
}

TEST(ScriptVariables, TruncatedBlockWarnsAndStops) {
  TScriptVariableStore store;
  store.SetString("name", "value");
  store.SetInteger("n", 3);
  const std::vector<uint8_t> block = store.SaveToBuffer();
  std::vector<uint8_t> huge = block;
  // Byte 4, right after the string count, is the low byte of the first name's length; 255 reaches
  // far beyond the 38-byte block.
  huge[4] = 0xFF;  // a name length past the end
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(block.begin(), block.end() - 3), huge}) {
    TCapturePrint print;
    TScriptVariableStore other;
    EXPECT_EQ(other.LoadFromBuffer(bad.data(), static_cast<int32_t>(bad.size())), -1);
    EXPECT_EQ(print.Text(), "I_Warning: LoadFromBuffer(): Variable block ends inside a record\r\n");
  }
}

TEST(ScriptVariables, AccessorsGoThroughTheInstalledProvider) {
  StandInMapVariables.Clear();
  StandInWorldVariables.Clear();
  SetMapString("v", "a b");
  SetWorldInteger("v", 4);
  SetMapFloat("f", 1.5f);
  EXPECT_EQ(GetMapString("V"), "a b");
  EXPECT_EQ(GetWorldString("V"), "");
  EXPECT_EQ(GetWorldInteger("v"), 4);
  EXPECT_EQ(GetMapInteger("v"), 0);
  EXPECT_EQ(GetMapFloat("F"), 1.5f);
  EXPECT_EQ(StandInMapVariables.GetString("V"), "a b");

  // The provider is a global table of functions, so it is copied first and put back; otherwise
  // later tests would read 99 for map integers.
  const scriptvarprovider_t saved = P_ScriptVarProvider;
  P_ScriptVarProvider.GetMapInteger = [](std::string_view) { return 99; };
  EXPECT_EQ(GetMapInteger("anything"), 99);
  P_ScriptVarProvider = saved;
  StandInMapVariables.Clear();
  StandInWorldVariables.Clear();
}

}  // namespace
