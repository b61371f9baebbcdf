// Patch strings reach the texts the simulation shows: pickup, mission, lock
// and secret messages take what a [STRINGS] section or a TEXT block gives.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "scripting/deh_main.h"
#include "scripting/deh_strings.h"
#include "world/give_fixture.h"
#include "world/info_lookup.h"
#include "world/p_doors.h"
#include "world/p_interaction.h"
#include "world/p_maprecords.h"
#include "world/p_player.h"
#include "world/p_sectors.h"
#include "world/p_texts.h"
#include "world/tz_helpers.h"
#include "world/tz_messages.h"

namespace {

// Lets a test overwrite the global message tables. Patches write straight into the strings the
// game displays, so the texts are copied before a test and put back afterwards; otherwise a text
// patched in one test would still be there in the next.
class PatchedTexts : public TGiveTest {
 protected:
  void SetUp() override {
    TGiveTest::SetUp();
    DEH_Init();
    for (int32_t i = 0; i < NUMPTEXTS; i++) texts_[static_cast<size_t>(i)] = P_Texts[i].text;
    for (int32_t i = 0; i < NUMTARNOMESSAGES; i++) missions_[static_cast<size_t>(i)] = tarnomessages[i].text;
    for (int32_t i = 0; i < NUMDOORKEYS; i++) opens_[static_cast<size_t>(i)] = p_keyopentexts[i];
    leveltime = 500;
  }
  void TearDown() override {
    for (int32_t i = 0; i < NUMPTEXTS; i++) P_Texts[i].text = texts_[static_cast<size_t>(i)];
    for (int32_t i = 0; i < NUMTARNOMESSAGES; i++) tarnomessages[i].text = missions_[static_cast<size_t>(i)];
    for (int32_t i = 0; i < NUMDOORKEYS; i++) p_keyopentexts[i] = opens_[static_cast<size_t>(i)];
    TGiveTest::TearDown();
  }
  // Has the player touch a freshly spawned item and returns the message this leaves. The type is a
  // bare new one with MF_SPECIAL, so the sprite set after spawning is what tells the item of one
  // call from that of another.
  std::string Touched(const char* sprite) {
    const int32_t type = NewType("Item");
    mobjinfo[type].Flags = MF_SPECIAL;
    mobj_t* item = Spawn(type, 0);
    item->sprite = Info_GetSpriteNumForName(sprite);
    // Cleared so that a touch which shows nothing gives an empty string and not the message of an
    // earlier call.
    std::memset(player->message, 0, sizeof player->message);
    leveltime++;
    // leveltime starts at 500 and rises with each call, so -1 equals none of its values here.
    player->lastpickuptime = -1;
    P_TouchSpecialThing(item, mo);
    return player->message;
  }

 private:
  std::array<std::string, NUMPTEXTS> texts_;
  std::array<std::string, NUMTARNOMESSAGES> missions_;
  std::array<std::string, NUMDOORKEYS> opens_;
};

// Compares addresses, not contents: a patch writes through the row, so it shows up in play only if
// the row points at the very string the game reads.
TEST_F(PatchedTexts, RowsPointAtTheTextsTheirOwnersShow) {
  struct Case {
    const char* mnemonic;
    const std::string* owner;
  } cases[] = {
      {"S_TARNO_MESSAGE_0", &tarnomessages[0].text},    {"S_TARNO_MESSAGE_12", &tarnomessages[12].text},
      {"GOTARMOR", &P_Texts[PT_GOTARMOR].text},        {"GOTSHOTGUN2", &P_Texts[PT_GOTSHOTGUN2].text},
      {"MSGSECRETSECTOR", &P_Texts[PT_MSGSECRETSECTOR].text}, {"PD_BLUEO", &p_keyactivatetexts[DOORKEY_BLUE]},
      {"PD_YELLOWO", &p_keyactivatetexts[DOORKEY_YELLOW]}, {"PD_REDK", &p_keyopentexts[DOORKEY_RED]},
      {"PD_REDC", &P_Texts[PT_PD_REDC].text},          {"PD_ALL6", &P_Texts[PT_PD_ALL6].text},
  };
  for (const Case& c : cases) {
    const deh_string_t* row = DEH_FindString(c.mnemonic);
    ASSERT_NE(row, nullptr) << c.mnemonic;
    EXPECT_EQ(row->variable, c.owner) << c.mnemonic;
  }
  // Every world text has its row, in the table's order.
  for (int32_t i = 0; i < NUMPTEXTS; i++) EXPECT_EQ(DEH_FindString(P_Texts[i].mnemonic)->variable, &P_Texts[i].text);
}

TEST_F(PatchedTexts, APickupShowsThePatchedMessage) {
  // Patch lines are read upper-cased, their texts too.
  DEH_ParseText("[STRINGS]\nGOTARMOR = Armour on!\nGOTONESHELL = One shell\n");
  EXPECT_EQ(Touched("ARM1"), "ARMOUR ON!");
  // Room for one shell.
  player->ammo[am_tarnomisl] = 0;
  // With none held and a limit of one, the pickup can give exactly one shell, which selects the
  // singular text.
  player->maxammo[am_tarnomisl] = 1;
  EXPECT_EQ(Touched("SHEL"), "ONE SHELL");
  // TEXT matches the shown text and replaces it the same way.
  DEH_ParseText("Text 21 10\nPicked up a stimpack.Got a jab.\n");
  // The 21 in the header covers "Picked up a stimpack." and the 10 covers "Got a jab.", which is
  // how the joined line is cut in two. Health of 50 leaves the stimpack something to heal.
  player->health = mo->health = 50;
  EXPECT_EQ(Touched("STIM"), "GOT A JAB.");
}

TEST_F(PatchedTexts, AnUpgradeThatRunsOutShowsThePatchedMessage) {
  DEH_ParseText(
      "[STRINGS]\nS_NIGHTVISION_DEPLETED = Dark again\nS_RAPID_ENERGY_DEPLETED = Slow guns\n"
      "S_RAPID_SHIELD_DEPLETED = Shield slow\nS_MANEUVER_JETS_DEPLETED = Jets out\nS_ALDS_DEPLETED = No more lasers\n");
  // By upgrade type: rapid shield, rapid energy, jets, night vision, A.L.D.S.
  const char* const shown[NUMUPGRADES] = {"SHIELD SLOW", "SLOW GUNS", "JETS OUT", "DARK AGAIN", "NO MORE LASERS"};
  for (int32_t i = 0; i < NUMUPGRADES; i++) {
    std::memset(player->message, 0, sizeof player->message);
    // One tic is left, so a single P_RunPlayer call runs the upgrade out and shows its message.
    player->upgrades[i] = 1;
    P_RunPlayer(player);
    EXPECT_STREQ(player->message, shown[i]) << i;
  }
  // Ultra shields wear off without running out: their row has no owner.
  EXPECT_TRUE(DEH_StringIsSpare(*DEH_FindString("S_ULTRA_SHIELDS_DEPLETED")));
}

TEST_F(PatchedTexts, APatchedCountTakesItsNumberThoughPatchTextIsUpperCased) {
  DEH_ParseText("[STRINGS]\nGOTMANYSHELLS = Got %d shells\n");
  // The stored text keeps %D, which is no standard printf conversion; the letter is lowered when
  // the count is filled in, as the pickup below shows.
  EXPECT_EQ(P_Text(PT_GOTMANYSHELLS), "GOT %D SHELLS");
  player->ammo[am_tarnomisl] = 0;
  player->maxammo[am_tarnomisl] = 2;
  EXPECT_EQ(Touched("SHEL"), "GOT 2 SHELLS");
  // The conversion letter is lowered even behind a width and precision such as 5.2, while %% and
  // the already lower %x pass unchanged.
  EXPECT_EQ(P_FormatOfText("%S: %5.2F%% %x%D"), "%s: %5.2f%% %x%d");
}

TEST_F(PatchedTexts, AMissionMessageShowsThePatchedText) {
  DEH_ParseText("[STRINGS]\nS_TARNO_MESSAGE_3 = Many foes ahead\n");
  ASSERT_TRUE(TZ_PlayerMessage(player, 3));
  EXPECT_STREQ(player->message, "MANY FOES AHEAD");
}

TEST_F(PatchedTexts, ALockShowsThePatchedRefusal) {
  DEH_ParseText("[STRINGS]\nPD_REDC = Red card wanted\nPD_REDK = Any red key wanted\n");
  line_t line{};
  std::memset(player->cards, 0, sizeof player->cards);
  // Gives 0x3040. The second lock adds 0x200, making 0x3240, and that one bit turns the refusal
  // from the red card to either red key. The cards were cleared above, so both locks refuse.
  line.Special = static_cast<int16_t>(0x3000 | (1 << 6));
  EXPECT_FALSE(P_CanUnlockGenDoor(&line, player));
  EXPECT_STREQ(player->message, "RED CARD WANTED");
  line.Special = static_cast<int16_t>(0x3000 | (1 << 6) | 0x200);
  EXPECT_FALSE(P_CanUnlockGenDoor(&line, player));
  EXPECT_STREQ(player->message, "ANY RED KEY WANTED");
}

}  // namespace
