// A mod made here: a patch that renames a level and changes a pickup and a
// mission message, and an actor definition; the texts reach what the game
// shows, and each deliberate error is told once with its actor, file and line.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "game/am_map.h"
#include "game/g_patchtexts.h"
#include "game/hu_levelnames.h"
#include "scripting/deh_main.h"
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

}  // namespace
