/*
 * Checks the lookups that turn a name, a number text or an editor number into a row of the sprite
 * or type table, and the walk up the InheritsFrom links. Cases append rows and change fields in
 * the global tables, then ask again. Literal row numbers rest on the built-in sizes, 146 sprites
 * and 150 types, so the first appended type is 150.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/m_stringlist.h"
#include "info_fixture.h"
#include "support/test_support.h"
#include "world/info_lookup.h"

namespace {

using InfoLookupTest = InfoTest;

// A plain number below numsprites is an index; other text is a four-letter name, compared without
// regard to case. On a miss the Check form returns -1 and the Get form appends the name.
TEST_F(InfoLookupTest, SpriteNumbers) {
  EXPECT_EQ(Info_GetSpriteNumForName("12"), 12);
  EXPECT_EQ(Info_GetSpriteNumForName("0"), 0);
  EXPECT_EQ(Info_GetSpriteNumForName("troo"), 0);
  EXPECT_EQ(Info_GetSpriteNumForName("DoGs"), SPR_DOGS);
  EXPECT_EQ(Info_CheckSpriteNumForName("145"), 145);
  // Not a number text below the count: read as a name.
  EXPECT_EQ(Info_CheckSpriteNumForName("1460"), -1);
  EXPECT_EQ(numsprites, 146);

  EXPECT_EQ(Info_CheckSpriteNumForName("NEWS"), -1);
  EXPECT_EQ(numsprites, 146);
  EXPECT_EQ(sprnames[146], 0u);
  // The miss takes row 146, the old count; the second spelling finds that row, so the count rises
  // only once and the closing 0 moves to slot 147.
  EXPECT_EQ(Info_GetSpriteNumForName("news"), 146);
  EXPECT_EQ(Info_GetSpriteNumForName("NEWS"), 146);
  EXPECT_EQ(numsprites, 147);
  EXPECT_EQ(sprnames[146], Info_PackSpriteName("NEWS"));
  EXPECT_EQ(sprnames[147], 0u);
  EXPECT_EQ(Info_CheckSpriteNumForName("News"), 146);
  EXPECT_EQ(Info_GetSpriteNumForName("146"), 146);
}

// A leading zero or a minus sign keeps a text from being read as a number, so "012" and "-1" fail
// on their length.
TEST_F(InfoLookupTest, SpriteNamesOfOtherLengthsAreFatal) {
  struct Case {
    const char* name;
    bool checking;
    const char* message;
  } cases[] = {
      {"012", false, "Info_GetSpriteNumForName(): Sprite name \"012\" must have 4 characters"},
      {"012", true, "Info_CheckSpriteNumForName(): Sprite name \"012\" must have 4 characters"},
      {"", false, "Info_GetSpriteNumForName(): Sprite name \"\" must have 4 characters"},
      {"TROOP", true, "Info_CheckSpriteNumForName(): Sprite name \"TROOP\" must have 4 characters"},
      {"-1", false, "Info_GetSpriteNumForName(): Sprite name \"-1\" must have 4 characters"},
  };
  for (const Case& c : cases) {
    try {
      c.checking ? Info_CheckSpriteNumForName(c.name) : Info_GetSpriteNumForName(c.name);
      ADD_FAILURE() << c.name;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_EQ(numsprites, 146);
}

// Case and blanks, tabs and line ends included, don't count in a name. Number text must lie inside
// the table, so "149" works and "150" does not, and "007" is refused for its leading zeros.
TEST_F(InfoLookupTest, TypeNumbersByNameAndNumberText) {
  struct Case {
    const char* text;
    int32_t type;
  } cases[] = {{"Lost Soul", 18},  {"LOSTSOUL", 18}, {" lost soul ", 18}, {"\tLost Soul\r\n", 18},
               {"", -1},           {"-1", -1},       {"150", -1},         {"149", 149},
               {"0", 0},           {"007", -1},      {"Pusher", 147},     {"dog", 149},
               {"Hanging Arms Out 2", 106},           {"Nothing Like It", -1}};
  for (const Case& c : cases) EXPECT_EQ(Info_GetMobjNumForName(c.text), c.type) << '"' << c.text << '"';
}

TEST_F(InfoLookupTest, LaterTypesShadowEarlierOnes) {
  const int32_t type = Info_GetNewMobjInfo();
  Info_SetMobjName(type, "lost soul");
  // Row 150 wins over the built-in row 18, because the newest type with a matching name is taken.
  EXPECT_EQ(Info_GetMobjNumForName("Lost Soul"), type);
  EXPECT_EQ(Info_GetMobjNumForName("LOSTSOUL"), type);
  EXPECT_EQ(Info_GetMobjNumForName("150"), type);
}

TEST_F(InfoLookupTest, NamesAreThirtyBytes) {
  const int32_t type = Info_GetNewMobjInfo();
  const std::string longname = "Abcdefghijklmnopqrstuvwxyz0123456789";
  Info_SetMobjName(type, longname);
  EXPECT_EQ(Info_GetMobjName(type), longname.substr(0, 30));
  EXPECT_EQ(Info_NameToString(mobjinfo[type].Name), longname.substr(0, 30));
  // Only 30 of the 36 characters were stored, yet the full text finds the type, so a lookup has to
  // disregard the part cut off.
  EXPECT_EQ(Info_GetMobjNumForName(longname), type);
  Info_SetMobjName(type, "Short");
  EXPECT_EQ(Info_GetMobjName(type), "Short");
  // The rest of the field must be cleared, or bytes of the longer name would stay behind "Short".
  for (int32_t i = 5; i < MOBJ_NAME_SIZE; ++i) EXPECT_EQ(mobjinfo[type].Name[i], 0) << i;
  EXPECT_EQ(Info_GetMobjName(-1), "");
  EXPECT_EQ(Info_GetMobjName(nummobjtypes), "");
}

TEST_F(InfoLookupTest, Aliases) {
  EXPECT_EQ(Info_GetMobjNumForName("Zombie"), -1);
  EXPECT_TRUE(Info_AddMobjNameAlias("Trooper", "Zombie"));
  EXPECT_EQ(Info_GetMobjNumForName(" zom bie"), 1);
  EXPECT_EQ(Info_FindMobjNameAlias("zombie"), 1);
  const int32_t lines = Info_MobjNameAliases()->Count();
  EXPECT_GE(lines, 1);
  // New lines go to the front, with the name in capitals and the type as a number.
  EXPECT_EQ((*Info_MobjNameAliases())[0], "ZOMBIE=1");
  EXPECT_TRUE(Info_AddMobjNameAlias("Trooper", "Zombie"));
  EXPECT_EQ(Info_MobjNameAliases()->Count(), lines);

  EXPECT_FALSE(Info_AddMobjNameAlias("Nobody", "No One"));
  EXPECT_EQ(Info_MobjNameAliases()->Count(), lines);
  // The second name may be the known one; the newest line wins.
  EXPECT_TRUE(Info_AddMobjNameAlias("Ghoul", "Imp"));
  EXPECT_EQ(Info_GetMobjNumForName("ghoul"), 11);
  // Both names are known here; the second is redirected to the first, from 11 to 12.
  EXPECT_TRUE(Info_AddMobjNameAlias("Demon", "Ghoul"));
  EXPECT_EQ(Info_FindMobjNameAlias("GHOUL"), 12);
  EXPECT_EQ(Info_FindMobjNameAlias("GHOU"), -1);
}

TEST_F(InfoLookupTest, AliasesNeedTheList) {
  Info_ShutDownEditorNumberCache();
  EXPECT_FALSE(Info_AddMobjNameAlias("Trooper", "Zombie"));
  EXPECT_EQ(Info_FindMobjNameAlias("Zombie"), -1);
  EXPECT_EQ(Info_MobjNameAliases(), nullptr);
  // Lookups still work without the cache.
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(3004), 1);
}

TEST_F(InfoLookupTest, EditorNumbers) {
  struct Case {
    int32_t ednum;
    int32_t type;
  } cases[] = {{3004, 1}, {3004, 1}, {68536, -1}, {-1, 149}, {5001, 147}, {14, 41}, {0, -1}, {-7, -1}};
  for (const Case& c : cases) EXPECT_EQ(Info_GetMobjNumForEditorNumber(c.ednum), c.type) << c.ednum;
  // A type that shares the slot only answers its own number.
  const int32_t type = Info_GetNewMobjInfo();
  // 68536 is 65536 + 3000, so both numbers agree in their low 16 bits; asking for 3000 must not
  // return this type.
  mobjinfo[type].KurnEdNum = 68536;
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(68536), type);
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(3000), -1);
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(68536), type);
  // A stale hint is checked, not trusted.
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(3004), 1);
  // Row 1 was just found for 3004 and now gives that number away, so the lookup has to compare the
  // row's number and search again.
  mobjinfo[1].KurnEdNum = 1;
  mobjinfo[type].KurnEdNum = 3004;
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(3004), type);
  EXPECT_EQ(Info_GetMobjNumForEditorNumber(-1), type - 1);
}

TEST_F(InfoLookupTest, Roots) {
  EXPECT_EQ(Info_GetMobjRoot(MT_TROOP), MT_TROOP);
  const int32_t a = Info_GetNewMobjInfo();
  const int32_t b = Info_GetNewMobjInfo();
  mobjinfo[a].InheritsFrom = MT_TROOP;
  mobjinfo[b].InheritsFrom = a;
  EXPECT_EQ(Info_GetMobjRoot(b), MT_TROOP);
  // A cycle makes a type its own root.
  mobjinfo[MT_TROOP].InheritsFrom = b;
  // The links now run b, a, MT_TROOP, b; the walk stops on coming back to where it began.
  EXPECT_EQ(Info_GetMobjRoot(b), b);
  EXPECT_EQ(Info_GetMobjRoot(a), a);
  mobjinfo[MT_TROOP].InheritsFrom = MT_TROOP;
  EXPECT_EQ(Info_GetMobjRoot(MT_TROOP), MT_TROOP);
  // A parent outside the table ends the walk where it points away.
  mobjinfo[MT_TROOP].InheritsFrom = 5000;
  EXPECT_EQ(Info_GetMobjRoot(b), MT_TROOP);
  mobjinfo[MT_TROOP].InheritsFrom = -3;
  EXPECT_EQ(Info_GetMobjRoot(b), MT_TROOP);
}

}  // namespace
