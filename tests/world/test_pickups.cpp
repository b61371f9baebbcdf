// Touching pickups: reach, one a tic, the game's own pickups by their values
// and the inherited ones by sprite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "give_fixture.h"
#include "world/info_lookup.h"
#include "world/p_give.h"
#include "world/p_interaction.h"

namespace {

class Pickups : public TGiveTest {
 protected:
  void SetUp() override {
    TGiveTest::SetUp();
    // The last pickup time differs from the level time, so the rule of one pickup a tic does not
    // refuse the first touch.
    leveltime = 5;
    player->lastpickuptime = -1;
  }
  // A pickup showing the sprite at the ship's place.
  mobj_t* Item(const char* sprite, uint32_t flags = MF_SPECIAL, fixed_t z = 0) {
    // Every item gets a type of its own, so the flags and values a test writes into the type do
    // not reach other items.
    const int32_t type = NewType("Item");
    mobjinfo[type].Flags = flags;
    mobj_t* item = Spawn(type, z);
    item->sprite = Info_GetSpriteNumForName(sprite);
    return item;
  }
  // Touches the item on a new tic; whether it was taken.
  bool Touch(mobj_t* item) {
    // The tic must move on, or a second touch would be refused whatever the item is. A test of
    // that rule calls P_TouchSpecialThing directly.
    leveltime++;
    P_TouchSpecialThing(item, mo);
    return P_MobjRemoved(item);
  }
  std::string Message() const { return player->message; }
};

// Both limits are inclusive: an item may lie up to 30 units above the ship's height or 16 below.
// One fixed-point step more, 1/65536 of a unit, is out of reach.
TEST_F(Pickups, OutOfReachAboveOrBelowNothingIsTaken) {
  struct Case {
    fixed_t z;
    bool taken;
  } cases[] = {{30 * U, true}, {30 * U + 1, false}, {-16 * U, true}, {-16 * U - 1, false}};
  for (const Case& c : cases) {
    mobj_t* item = Item("STIM", MF_SPECIAL, 0);
    item->z = c.z;
    // Health is held by both the player and its object, so tests set the two together. At 50 the
    // stimpack has something to give, and only the height can refuse it.
    player->health = mo->health = 50;
    EXPECT_EQ(Touch(item), c.taken) << c.z;
  }
}

TEST_F(Pickups, OnePickupATicAndNoneForTheDead) {
  player->health = mo->health = 50;
  mobj_t* first = Item("STIM");
  mobj_t* second = Item("STIM");
  EXPECT_TRUE(Touch(first));
  EXPECT_EQ(player->lastpickuptime, leveltime);
  P_TouchSpecialThing(second, mo);
  EXPECT_FALSE(P_MobjRemoved(second)) << "the same tic";
  // Only the object's health is zeroed, which shows that this is the one deciding who is dead.
  // Touch moves to a new tic, so the tic rule is not what refuses the item.
  mo->health = 0;
  EXPECT_FALSE(Touch(second));
  mo->health = 50;
  EXPECT_TRUE(Touch(second));
}

// One player goes through the whole table, so armour, ammunition and weapons add up from row to
// row and the checks after the loop depend on the rows and their order. The two medikit rows sit
// on either side of the limit: the urgent message needs a health below 25 before the touch.
TEST_F(Pickups, EachSpriteGivesItsThingWithItsMessage) {
  struct Case {
    const char* sprite;
    int32_t health;
    const char* message;
  } cases[] = {
      {"MEDI", 24, "Picked up a medikit that you REALLY need!"},
      {"MEDI", 25, "Picked up a medikit."},
      {"STIM", 50, "Picked up a stimpack."},
      {"ARM1", 100, "Picked up the armor."},
      {"BON1", 100, "Picked up a health bonus."},
      {"SOUL", 100, "Supercharge!"},
      {"PINV", 100, "Invulnerability!"},
      {"PSTR", 100, "Berserk!"},
      {"MEGA", 100, "MegaSphere!"},
      {"PVIS", 100, "Light Amplification Visor"},
      {"CLIP", 100, "Picked up a clip."},
      {"BROK", 100, "Picked up a box of rockets."},
      {"CELP", 100, "Picked up an energy cell pack."},
      {"SBOX", 100, "Picked up a box of shotgun shells."},
      {"BFUG", 100, "You got the BFG9000!  Oh, yes."},
      {"CSAW", 100, "A chainsaw!  Find some meat!"},
      {"BKEY", 100, "Picked up a blue keycard."},
      {"RSKU", 100, "Picked up a red skull key."},
  };
  for (const Case& c : cases) {
    player->health = mo->health = c.health;
    // Cleared so that a message left by the row before cannot satisfy the check.
    player->message[0] = '\0';
    EXPECT_TRUE(Touch(Item(c.sprite))) << c.sprite;
    EXPECT_EQ(Message(), c.message) << c.sprite;
    if (std::strcmp(c.sprite, "MEGA") == 0) EXPECT_EQ(player->health, 200);
  }
  EXPECT_EQ(player->armortype, 2) << "the megasphere's";
  EXPECT_EQ(player->pendingweapon, wp_enchancedepc) << "the last weapon taken";
  EXPECT_EQ(player->ammo[am_tarnoshell], 150) << "a clip and the enhanced EPC's two";
  // A box gives five times the single pickup: 5 x 1 rockets here, then 5 x 10 cells and 5 x 4
  // shells.
  EXPECT_EQ(player->ammo[am_tarnonuke], 5);
  EXPECT_EQ(player->ammo[am_tarnotorp], 50);
  EXPECT_EQ(player->ammo[am_tarnomisl], 20);
}

TEST_F(Pickups, ArmourBonusAndMegasphereGiveThePatchedAmounts) {
  p_greenarmorclass = 2;
  p_bluearmorclass = 3;
  p_healthbonus = 7;
  p_megaspherehealth = 150;
  p_maxbonushealth = 300;
  ASSERT_TRUE(Touch(Item("ARM1")));
  EXPECT_EQ(player->armortype, 2);
  // Armour points are the class times 100, so class 2 gives 200 and class 3 gives 300.
  EXPECT_EQ(player->armorpoints, 200);
  ASSERT_TRUE(Touch(Item("ARM2")));
  EXPECT_EQ(player->armortype, 3);
  EXPECT_EQ(player->armorpoints, 300);
  // The bonus adds 7 to 100, which the raised limit of 300 allows.
  player->health = mo->health = 100;
  ASSERT_TRUE(Touch(Item("BON1")));
  EXPECT_EQ(player->health, 107);
  // Emptied so that the 300 points checked below must come from the megasphere, which gives the
  // patched blue class 3.
  player->armorpoints = 0;
  ASSERT_TRUE(Touch(Item("MEGA")));
  EXPECT_EQ(player->health, 150) << "the megasphere's own health, not the bonus limit";
  EXPECT_EQ(player->armorpoints, 300);
}

TEST_F(Pickups, RocketsCellsAndShellsGiveThePatchedAmountsAndBoxesFiveTimesThat) {
  p_rocketammo = 2;
  p_cellammo = 7;
  p_shellammo = 3;
  struct Case {
    const char* sprite;
    int32_t kind;
    int32_t added;
  } cases[] = {{"ROCK", am_tarnonuke, 2},  {"BROK", am_tarnonuke, 10}, {"CELL", am_tarnotorp, 7},
               {"CELP", am_tarnotorp, 35}, {"SHEL", am_tarnomisl, 3},  {"SBOX", am_tarnomisl, 15}};
  for (const Case& c : cases) {
    // Starting from zero, the amount held afterwards is exactly what the item gave.
    player->ammo[c.kind] = 0;
    ASSERT_TRUE(Touch(Item(c.sprite))) << c.sprite;
    EXPECT_EQ(player->ammo[c.kind], c.added) << c.sprite;
  }
  EXPECT_EQ(Message(), "Picked up a box of shotgun shells.");
}

// The maximum is 400, and the message counts the shells that fitted, not the 4 offered: from 399
// one goes in and the text turns singular, from 398 two go in.
TEST_F(Pickups, ShellsAreCountedAsTheyGoIn) {
  struct Case {
    int32_t before;
    const char* message;
  } cases[] = {{399, "Picked up a shotgun shell."}, {0, "Picked up 4 shotgun shells."}, {398, "Picked up 2 shotgun shells."}};
  for (const Case& c : cases) {
    player->ammo[am_tarnomisl] = c.before;
    EXPECT_TRUE(Touch(Item("SHEL")));
    EXPECT_EQ(Message(), c.message);
  }
}

// An item that gives nothing is not removed. Each touch comes after the player already has the
// full value: health 100, armour 100, the map power or the maximum ammunition.
TEST_F(Pickups, WhatGivesNothingStays) {
  player->health = mo->health = 100;
  EXPECT_FALSE(Touch(Item("STIM")));
  EXPECT_FALSE(Touch(Item("MEDI")));
  player->armorpoints = 100;
  EXPECT_FALSE(Touch(Item("ARM1")));
  P_GivePower(player, pw_allmap);
  EXPECT_FALSE(Touch(Item("PMAP")));
  player->ammo[am_tarnoshell] = player->maxammo[am_tarnoshell];
  EXPECT_FALSE(Touch(Item("CLIP")));
}

// The second backpack still gives ammunition but leaves the maxima alone.
TEST_F(Pickups, TheFirstBackpackDoublesTheMaximaOnce) {
  EXPECT_TRUE(Touch(Item("BPAK")));
  EXPECT_EQ(Message(), "Picked up a backpack full of ammo!");
  const int32_t doubled[NUMAMMO] = {10000, 800, 3000, 100};
  for (int32_t k = 0; k < NUMAMMO; k++) EXPECT_EQ(player->maxammo[k], doubled[k]) << k;
  EXPECT_TRUE(Touch(Item("BPAK")));
  for (int32_t k = 0; k < NUMAMMO; k++) EXPECT_EQ(player->maxammo[k], doubled[k]) << k;
  // Two backpacks with one clip of each kind: 2 x 50, 2 x 4, 2 x 10 and 2 x 1.
  const int32_t clips[NUMAMMO] = {100, 8, 20, 2};
  for (int32_t k = 0; k < NUMAMMO; k++) EXPECT_EQ(player->ammo[k], clips[k]) << "a clip each time";
}

TEST_F(Pickups, ANetworkKeyStaysForTheOthers) {
  config_netgame = true;
  // False here means only that the item was not removed; the key itself is given, with its
  // message.
  EXPECT_FALSE(Touch(Item("YKEY")));
  EXPECT_EQ(player->cards[it_yellowcard], 1);
  EXPECT_EQ(Message(), "Picked up a yellow keycard.");
  // Outside a network game the key is removed even though the player holds it already, but the
  // message belongs to a new key only.
  config_netgame = false;
  player->message[0] = '\0';
  EXPECT_TRUE(Touch(Item("YKEY")));
  EXPECT_EQ(Message(), "") << "no message for a key held";
}

TEST_F(Pickups, AnUnknownSpriteIsFatal) {
  mobj_t* item = Item("ZZZZ");
  EXPECT_EQ(FatalText([&] { Touch(item); }), "P_TouchSpecialThing(): Unknown gettable thing");
}

TEST_F(Pickups, ACountedItemCountsAndEveryPickupRaisesTheBonus) {
  player->health = mo->health = 50;
  player->bonuscount = 0;
  EXPECT_TRUE(Touch(Item("STIM", MF_SPECIAL | MF_COUNTITEM)));
  EXPECT_EQ(player->itemcount, 1);
  // Each pickup adds 6 to the bonus, and the second brings it to 12. The item count rises only for
  // the type with the counting flag.
  EXPECT_EQ(player->bonuscount, 6);
  EXPECT_TRUE(Touch(Item("STIM")));
  EXPECT_EQ(player->itemcount, 1);
  EXPECT_EQ(player->bonuscount, 12);
}

// The sprite is one that the ordinary pickup code rejects as fatal. That these items can be taken
// shows that the custom flag is looked at before the sprite.
class CustomPickups : public Pickups {
 protected:
  mobj_t* Custom(int32_t ednum = -1) {
    mobj_t* item = Item("ZZZZ", MF_SPECIAL);
    item->flags3_ex |= MF3_EX_CUSTOMPICKUP;
    mobjinfo[item->type].KurnEdNum = ednum;
    const char text[] = "Shield Boost";
    // The message is stored by length without a closing zero: sizeof counts 13 bytes, and 12 are
    // kept.
    mobjinfo[item->type].PickupMessageLength = sizeof text - 1;
    std::memcpy(mobjinfo[item->type].PickupMessage, text, sizeof text - 1);
    return item;
  }
};

TEST_F(CustomPickups, TheValuesGiveInTurnWithTheTypesMessage) {
  player->health = mo->health = 40;
  player->energy = 10;
  mobj_t* item = Custom();
  // An Inc value is added, 40 + 25 = 65, while a Set value replaces what is there: energy goes
  // from 10 to 60, not 70.
  item->ShieldInc = 25;
  item->EnergySet = 60;
  item->AmmoAdd[am_tarnomisl] = 7;
  // Plasma bombs and ALDS come from the type; the values above come from the object itself.
  mobjinfo[item->type].PlasmaBomb = 3;
  mobjinfo[item->type].Alds = 2;
  EXPECT_TRUE(Touch(item));
  EXPECT_EQ(player->health, 65);
  EXPECT_EQ(player->energy, 60);
  EXPECT_EQ(player->ammo[am_tarnomisl], 7);
  EXPECT_EQ(player->plasmabombs, 3);
  EXPECT_EQ(player->upgrades[up_alds], 2);
  EXPECT_EQ(Message(), "Shield Boost");
}

TEST_F(CustomPickups, NothingGivenLeavesTheItem) {
  mobj_t* item = Custom();
  player->health = mo->health = 100;
  // Setting 50 on a player with 100 gives nothing, so the item stays although its type has a
  // message.
  item->ShieldSet = 50;
  EXPECT_FALSE(Touch(item));
}

TEST_F(CustomPickups, PowerupsTellTheirLevel) {
  EXPECT_TRUE(Touch(Custom(1011)));
  EXPECT_EQ(Message(), "Level 2 Neutron Cannons Acquired");
  // The first powerup reached level 2. The next level takes more than one, so this one is used up
  // and the message tells how many are still needed.
  EXPECT_TRUE(Touch(Custom(1011)));
  EXPECT_EQ(Message(), "1 Powerup required for next level");
  // A spreader powerup is refused and left in place until the player owns that weapon.
  EXPECT_FALSE(Touch(Custom(1013))) << "no spreader yet";
  player->weaponowned[wp_plasmaspreader] = 1;
  EXPECT_TRUE(Touch(Custom(1013)));
  EXPECT_EQ(Message(), "Level 2 Neutron Spreader Acquired");
}

TEST_F(CustomPickups, TheStandardEpcUpgradesToTheEnhancedThenTheSuper) {
  struct Case {
    int32_t episode;
    bool ownsenhanced;
    weapontype_t given;
    const char* message;
  } cases[] = {
      {2, false, wp_enchancedepc, "Enchanced EPC aquired"},
      {2, true, wp_superepc, "Super EPC aquired"},
      {1, true, wp_enchancedepc, "Enchanced EPC aquired"},
  };
  for (const Case& c : cases) {
    for (int32_t& w : player->weaponowned) w = 0;
    player->weaponowned[wp_standardepc] = 1;
    player->weaponowned[wp_enchancedepc] = c.ownsenhanced;
    if (c.given == wp_enchancedepc) player->weaponowned[wp_enchancedepc] = 0;
    player->ammo[am_tarnoshell] = 0;
    gameepisode = c.episode;
    mobj_t* item = Custom();
    // The item offers the standard EPC, which the player already has, so the pickup turns into the
    // next model up.
    item->WeaponAdd[wp_standardepc] = 1;
    EXPECT_TRUE(Touch(item)) << c.message;
    EXPECT_EQ(player->weaponowned[c.given], 1) << c.message;
    EXPECT_EQ(Message(), c.message);
  }
}

}  // namespace
