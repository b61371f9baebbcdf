// A mod made here: a patch that renames a level and changes a pickup and a
// mission message, and an actor definition; the texts reach what the game
// shows, and each deliberate error is told once with its actor, file and line.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "game/am_map.h"
#include "game/g_patchtexts.h"
#include "game/hu_levelnames.h"
#include "game/patchtexts_fixture.h"
#include "game/tz_hudparts.h"
#include "scripting/deh_main.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_writer.h"
#include "scripting/sc_actordef.h"
#include "support/test_support.h"
#include "world/give_fixture.h"
#include "world/info_lookup.h"
#include "world/p_interaction.h"
#include "world/p_texts.h"
#include "world/tz_helpers.h"
#include "world/tz_messages.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

class PatchMod : public TGiveTest {
 protected:
  void SetUp() override {
    TGiveTest::SetUp();
    DEH_ShutDown();
    G_BindPatchTexts();
    DEH_Init();
    SC_Init();
    leveltime = 500;
  }
  void TearDown() override {
    SC_ShutDown();
    DEH_ShutDown();
    TGiveTest::TearDown();
  }

 private:
  TKeep<std::array<std::string, HU_PATCHEPISODES * HU_PATCHMAPS>, std::string, std::string, std::string> keep_{
      hu_levelnames, P_Texts[PT_GOTARMOR].text, tarnomessages[0].text, am_texts[AMSTR_GRIDON]};
};

TEST_F(PatchMod, TextsReachTheScreenAndErrorsNameTheirPlace) {
  TCapturePrint print;
  DEH_ParseText(
      "Patch File for DeHackEd v3.0\n"
      "[STRINGS]\n"
      "HUSTR_E1M1 = Outpost Omega\n"
      "GOTARMOR = Shields charged\n"
      "S_TARNO_MESSAGE_0 = Reactor ahead\n"
      "AMSTR_GRIDON = Grid shown\n"
      "\n"
      "Thing 1\n"
      "Bogus Field = 3\n",
      {"MOD.DEH"});
  SC_ParseActordefText(
      "ACTOR Grunt 30001\n"
      "{\n"
      "  Health 50\n"
      "  States\n"
      "  {\n"
      "  Spawn:\n"
      "    GRNT ABCD 4 A_CHACE\n"
      "    GRN E 4\n"
      "    Goto NOWHERE\n"
      "  See:\n"
      "    GRNT A 0\n"
      "    Goto See\n"
      "  }\n"
      "}\n",
      "GRUNT.TXT");
  const std::string& out = print.Text();

  EXPECT_EQ(HU_LevelName(1, 1), "OUTPOST OMEGA");
  EXPECT_EQ(HU_LevelName(1, 2), "Frontier: Mission 2");
  EXPECT_EQ(am_texts[AMSTR_GRIDON], "GRID SHOWN");
  const int32_t type = NewType("Item");
  mobjinfo[type].Flags = MF_SPECIAL;
  mobj_t* armor = Spawn(type, 0);
  armor->sprite = Info_GetSpriteNumForName("ARM1");
  P_TouchSpecialThing(armor, mo);
  EXPECT_STREQ(player->message, "SHIELDS CHARGED");
  ASSERT_TRUE(TZ_PlayerMessage(player, 0));
  EXPECT_STREQ(player->message, "REACTOR AHEAD");

  const char* const once[] = {
      "DEH_Parse(): Wrong think field = BOGUS FIELD (Think number = 0) (MOD.DEH line 9)\r\n",
      "DEH_Parse(): Unknown action function = \"A_CHACE\" in actor \"Grunt\" (GRUNT.TXT line 7)\r\n",
      "Info_GetSpriteNumForName(): Sprite name \"GRN\" must have 4 characters in actor \"Grunt\" (GRUNT.TXT line 8)\r\n",
      "SC_ActordefToDEH(): Unknown label \"goto NOWHERE\" in actor \"Grunt\" (GRUNT.TXT line 9)\r\n",
      "SC_ActordefToDEH(): States loop without a tic of duration in actor \"Grunt\" (GRUNT.TXT line 11)\r\n",
  };
  for (const char* warning : once) EXPECT_EQ(Count(out, warning), 1u) << warning << "\n" << out;
  EXPECT_EQ(Count(out, "A_CHACE"), 1u) << out;
}

// Every row of the string table points at the text its owner shows, but
// for the rows of texts this game never shows: the cast call, the text
// screens' backgrounds and the other games' finale texts (its finale is the
// star flight with the episode texts E1TEXT to E3TEXT), the nightmare
// question (there are four skills and no fifth to confirm), the shareware
// notice, the sent-message note (a sent line shows itself), and the ultra
// shields' end (they wear off, nothing runs out).
TEST(PatchStringTable, EveryRowButTheNeverShownPointsAtItsOwnersText) {
  TPatchTexts texts;
  const std::set<std::string> nevershown = {
      "CC_ZOMBIE", "CC_SHOTGUN", "CC_HEAVY", "CC_IMP", "CC_DEMON", "CC_LOST", "CC_CACO", "CC_HELL", "CC_BARON",
      "CC_ARACH", "CC_PAIN", "CC_REVEN", "CC_MANCU", "CC_ARCH", "CC_SPIDER", "CC_CYBER", "CC_HERO", "BGFLATE1",
      "BGFLATE2", "BGFLATE3", "BGFLATE4", "BGFLAT06", "BGFLAT11", "BGFLAT20", "BGFLAT30", "BGFLAT15", "BGFLAT31",
      "BGCASTCALL", "HUSTR_MESSAGESENT", "E4TEXT", "C1TEXT", "C2TEXT", "C3TEXT", "C4TEXT", "C5TEXT", "C6TEXT",
      "P1TEXT", "P2TEXT", "P3TEXT", "P4TEXT", "P5TEXT", "P6TEXT", "T1TEXT", "T2TEXT", "T3TEXT", "T4TEXT",
      "T5TEXT", "T6TEXT", "SNIGHTMARE", "SWSTRING", "S_ULTRA_SHIELDS_DEPLETED"};
  // The cockpit HUD binds its own row when it starts.
  DEH_BindStrings({{"S_PRESS_SPACE_RESTART", &HudDeadMessage}});
  std::set<std::string> spare;
  for (const deh_string_t& row : deh_strings.list)
    if (DEH_StringIsSpare(row)) spare.insert(row.mnemonic);
  EXPECT_EQ(spare, nevershown);
  EXPECT_EQ(deh_strings.list.size(), 264u);

  // Rows that share a text, and a sample of owners.
  const struct {
    const char* mnemonic;
    const std::string* owner;
  } cases[] = {
      {"HUSTR_CHATMACR3", &chatmacro3},      {"HUSTR_CHATMACR03", &chatmacro3},
      {"DETAILNORM", &G_Texts[GT_DETAILNORM].text}, {"DETAILNORMAL", &G_Texts[GT_DETAILNORM].text},
      {"DETAILMEDIUM", &G_Texts[GT_DETAILMED].text}, {"D_DEVSTR", &G_Texts[GT_D_DEVSTR].text},
      {"SAVEGAMENAME", &G_Texts[GT_SAVEGAMENAME].text}, {"S_ALDS_DEPLETED", &P_Texts[PT_S_ALDS_DEPLETED].text},
      {"HUSTR_E2M4", &hu_levelnames[9 + 3]},  {"AMSTR_MARKEDSPOT", &am_texts[AMSTR_MARKEDSPOT]},
  };
  for (const auto& c : cases) EXPECT_EQ(DEH_FindString(c.mnemonic)->variable, c.owner) << c.mnemonic;
  // Each game text is its mnemonic's first row.
  for (const gtext_t& text : G_Texts) EXPECT_EQ(DEH_FindString(text.mnemonic)->variable, &text.text) << text.mnemonic;
}

// The patch writer writes the texts the owners show.
TEST(PatchStringTable, TheWriterWritesTheShownTexts) {
  TPatchTexts texts;
  texts.Patch("QSPROMPT = Over '%s'?\\n\n");
  const std::unique_ptr<TDStringList> lines = DEH_CurrentSettings();
  std::string all;
  for (int32_t i = 0; i < lines->GetCount(); i++) all += (*lines)[i] + "\n";
  for (const std::string& line :
       {std::string("QUITMSG = are you sure you want to\\nquit this great game?\n"), std::string("PRESSKEY = press a key.\n"),
        std::string("QSPROMPT = OVER '%S'?\\n\n"), std::string("STSTR_MASSACRE = Massacre\n"),
        std::string("SAVEGAMENAME = gamesav\n"), std::string("S_NIGHTVISION_DEPLETED = Night Vision Depleted\n"),
        "HUSTR_CHATMACR1 = " + chatmacro1 + "\n", "HUSTR_CHATMACR01 = " + chatmacro1 + "\n"})
    EXPECT_NE(all.find(line), std::string::npos) << line;
}

}  // namespace
