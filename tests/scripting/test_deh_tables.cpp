/*
 * Holds the names, row numbers and sizes of the keyword lists, the action table and the string
 * table to fixed values, and checks how string rows are tied to the variables of their owners. The
 * tables are shared program state, so the fixture shuts them down and builds them again before
 * each test and drops them afterwards. Lookups by name and direct access by row are both used, so
 * a row that moves is noticed even when its name can still be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "scripting/deh_main.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_tables.h"
#include "world/info_actions.h"

namespace {

class DehTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DEH_ShutDown();
    DEH_Init();
  }
  void TearDown() override { DEH_ShutDown(); }
};

TEST_F(DehTablesTest, ListsHoldTheirNamesOnceAfterTwoInits) {
  // SetUp has already built the lists. If a second init appended its names again, the counts below
  // would double.
  DEH_Init();
  struct {
    const TDTextList* list;
    int32_t count;
    const char* last;
  } cases[] = {
      {&deh_thingfields, 71, "DROPPED ITEM"},
      {&deh_mobjflags, 32, "MF_TRANSLUCENT"},
      {&deh_mobjflags_ex, 31, "MF_EX_LOOKALLAROUND"},
      {&deh_mobjflags2_ex, 31, "MF2_EX_DONTBLOCKPLAYER"},
      {&deh_mobjflags3_ex, 28, "MF3_EX_USEALTDAMAGE"},
      {&deh_mobjflags4_ex, 2, "MF4_EX_NEVERFINISHSOUND"},
      {&deh_stateflags_ex, 8, "MF_EX_STATE_RANDOM_RANGE"},
      {&deh_statefields, 10, "DURATION 2"},
      {&deh_ammofields, 2, "PER AMMO"},
      {&deh_weaponfields, 6, "FIRING FRAME"},
      {&deh_soundfields, 3, "NAME"},
      {&deh_renderstyles, 4, "SUBTRACT"},
      {&deh_miscfields, 13, "SHELL AMMO"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.list->Count(), c.count) << c.last;
    // With the last name at count - 1 the list has no tail behind it: 71 thing fields put DROPPED
    // ITEM at index 70.
    EXPECT_EQ(c.list->IndexOf(c.last), c.count - 1) << c.last;
  }
  EXPECT_EQ(deh_thingfields.IndexOf("A.L.D.S."), 63);
  EXPECT_EQ(deh_mobjflags2_ex.IndexOf("MF2_EX_FRIEND"), 28);
}

TEST_F(DehTablesTest, ActionRowsFollowTheRegistry) {
  EXPECT_EQ(deh_actions[0].name, "NULL");
  EXPECT_EQ(deh_actions[0].action, nullptr);
  EXPECT_EQ(deh_actions[29].name, "LOOK");
  EXPECT_EQ(deh_actions[66].name, "VASKDIE");
  EXPECT_EQ(deh_actions[66].action, A_QuibDie);
  EXPECT_EQ(deh_actions[338].name, "CHANGESPRITEFLIP");
  EXPECT_EQ(deh_actions[338].action, A_ChangeSpriteFlip);
  // Row 0 is checked by hand above because it holds no action. From row 1 on, a row number must
  // mean the same action in both tables.
  for (int32_t i = 1; i < DEH_NUMACTIONS; ++i) ASSERT_EQ(deh_actions[i].action, InfoActionTable[i].action) << i;

  struct {
    const char* name;
    int32_t row;
  } cases[] = {{"LOOK", 29}, {"A_LOOK", 29}, {"NULL", 0}, {"A_NULL", 0}, {"look", -1}, {"A_", -1}, {"", -1}};
  // The A_ prefix is optional, case matters, and a bare prefix or an empty name finds no row.
  for (const auto& c : cases) EXPECT_EQ(DEH_FindActionRow(c.name), c.row) << c.name;

  std::string name = "x";
  DEH_ActionName(nullptr, name);
  EXPECT_EQ(name, "NULL");
  DEH_ActionName(A_Look, name);
  EXPECT_EQ(name, "LOOK");
  // The address of an ordinary function serves as an action that no row holds. The output must
  // then be cleared, not left at LOOK from the call before.
  DEH_ActionName(reinterpret_cast<actionf_t>(&DEH_Init), name);
  EXPECT_EQ(name, "");
}

TEST_F(DehTablesTest, StringTableRows) {
  DEH_Init();
  EXPECT_EQ(deh_strings.numstrings, 264);
  // Room grows in steps of 64, so 264 rows take five steps, 5 * 64 = 320.
  EXPECT_EQ(deh_strings.realnumstrings, 320);
  ASSERT_EQ(deh_strings.list.size(), 264u);
  struct {
    int32_t row;
    const char* mnemonic;
  } cases[] = {{0, "HUSTR_E1M1"},     {35, "HUSTR_E4M9"},       {36, "S_TARNO_MESSAGE_0"},
               {49, "CC_ZOMBIE"},     {66, "PAGE_TITLE"},       {79, "HUSTR_CHATMACR0"},
               {80, "HUSTR_CHATMACR00"}, {101, "STARTUP0"},     {111, "HUSTR_TALKTOSELF1"},
               {212, "DETAILNORM"},   {240, "PD_BLUEO"},        {263, "S_PRESS_SPACE_RESTART"}};
  for (const auto& c : cases) EXPECT_EQ(deh_strings.list[static_cast<size_t>(c.row)].mnemonic, c.mnemonic) << c.row;

  EXPECT_EQ(DEH_FindString("HUSTR_CHATMACR3")->variable, DEH_FindString("HUSTR_CHATMACR03")->variable);
  EXPECT_EQ(DEH_FindString("DETAILMED")->variable, DEH_FindString("DETAILMEDIUM")->variable);
  EXPECT_NE(DEH_FindString("HUSTR_CHATMACR3")->variable, DEH_FindString("HUSTR_CHATMACR4")->variable);
  EXPECT_EQ(DEH_FindString("STARTUP02")->variable, &DEH_StartUpTexts[2]);
  EXPECT_EQ(DEH_FindString("NOSUCH"), nullptr);
}

TEST_F(DehTablesTest, AddStringGrowsBy64AndCutsMnemonics) {
  deh_strings_t table;
  std::string text;
  for (int32_t i = 0; i < 64; ++i) DEH_AddString(table, &text, "M");
  EXPECT_EQ(table.realnumstrings, 64);
  // The 65th row opens the second block of 64. Its mnemonic has 25 letters and is cut to 24, which
  // drops the Y.
  DEH_AddString(table, &text, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(table.numstrings, 65);
  EXPECT_EQ(table.realnumstrings, 128);
  EXPECT_EQ(table.list[64].mnemonic, "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(DehTablesTest, OwnersTakeTheirTextsOver) {
  std::string quit = "Really quit?";
  std::string macro = "hello";
  // Bound before the table exists: taken when it is built.
  DEH_ShutDown();
  DEH_BindStrings({{"QUITMSG", &quit}});
  DEH_Init();
  EXPECT_EQ(DEH_FindString("QUITMSG")->variable, &quit);
  EXPECT_EQ(quit, "Really quit?");
  // Bound after a patch changed the spare: the patch wins, for both names.
  *DEH_FindString("HUSTR_CHATMACR05")->variable = "PATCHED";
  DEH_BindStrings({{"HUSTR_CHATMACR5", &macro}});
  EXPECT_EQ(macro, "PATCHED");
  EXPECT_EQ(DEH_FindString("HUSTR_CHATMACR05")->variable, &macro);
  // The rows point at quit and macro, which end with this function and before TearDown runs, so
  // the table has to go first.
  DEH_ShutDown();
}

}  // namespace
