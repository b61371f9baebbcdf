// The give routines: ammunition, weapons, powers, keys and the ship's
// supplies.
#include <gtest/gtest.h>

#include "give_fixture.h"
#include "world/p_give.h"

namespace {

using Give = TGiveTest;

// The result is true while a gift adds something and false once the counter is full. The counts
// run 3, then 3 doubled by nightmare to 6 for a total of 9, then 1000 doubled, which overshoots
// and is cut to 400.
TEST_F(Give, AmmunitionOfAKnownKindUpToItsMaximumDoubledOnNightmare) {
  EXPECT_TRUE(P_GiveAmmo(player, am_tarnomisl, 3));
  EXPECT_EQ(player->ammo[am_tarnomisl], 3);
  gameskill = sk_nightmare;
  EXPECT_TRUE(P_GiveAmmo(player, am_tarnomisl, 3));
  EXPECT_EQ(player->ammo[am_tarnomisl], 9);
  EXPECT_TRUE(P_GiveAmmo(player, am_tarnomisl, 1000));
  EXPECT_EQ(player->ammo[am_tarnomisl], 400);
  EXPECT_FALSE(P_GiveAmmo(player, am_tarnomisl, 1)) << "at the maximum";
  // Kind 5 is refused quietly with false, while its neighbours 4 and 6 end in a fatal error in a
  // later test.
  EXPECT_FALSE(P_GiveAmmo(player, 5, 10)) << "no ammunition";
}

// Missiles still go through in the same episode, so the refusal depends on the kind of ammunition
// and is not a general one.
TEST_F(Give, TheFirstEpisodeHasNoTorpedoesNorNukes) {
  gameepisode = 1;
  EXPECT_FALSE(P_GiveAmmo(player, am_tarnotorp, 5));
  EXPECT_FALSE(P_GiveAmmo(player, am_tarnonuke, 5));
  EXPECT_TRUE(P_GiveAmmo(player, am_tarnomisl, 5));
  EXPECT_EQ(player->ammo[am_tarnotorp] + player->ammo[am_tarnonuke], 0);
}

// The numbers probe the edges: 4 comes right after the counters, 6 after the no-ammunition value
// 5, and -1 lies below the range. The message has to carry the number that was passed.
TEST_F(Give, AKindPastTheFourCountersIsFatal) {
  for (int32_t kind : {4, 6, -1})
    EXPECT_EQ(FatalText([&] { P_GiveAmmo(player, kind, 1); }), "P_GiveAmmo(): bad type " + std::to_string(kind));
}

// A proposal needs three things at once: a count of zero before the gift, a ready weapon that may
// give way, and an owned weapon that fires this ammunition. Each row expecting wp_nochange breaks
// one of them: 5 shells already held, a plasma spreader or gravity wave in hand, or torpedoes
// owned when nuke ammunition arrives.
TEST_F(Give, TheFirstAmmunitionOfAKindProposesItsWeapon) {
  struct Case {
    int32_t ammo;
    weapontype_t ready, owned, pending;
    int32_t before;
  } cases[] = {
      {am_tarnoshell, wp_neutroncannons, wp_standardepc, wp_standardepc, 0},
      {am_tarnoshell, wp_neutroncannons, wp_standardepc, wp_nochange, 5},
      {am_tarnoshell, wp_plasmaspreader, wp_standardepc, wp_nochange, 0},
      {am_tarnomisl, wp_standardepc, wp_seekingmissiles, wp_seekingmissiles, 0},
      {am_tarnotorp, wp_neutroncannons, wp_phasetorpedoes, wp_phasetorpedoes, 0},
      {am_tarnonuke, wp_standardepc, wp_nuke, wp_nuke, 0},
      {am_tarnonuke, wp_standardepc, wp_phasetorpedoes, wp_nochange, 0},
      {am_tarnomisl, wp_gravitywave, wp_seekingmissiles, wp_nochange, 0},
  };
  for (const Case& c : cases) {
    // Ownership is cleared so that the row's own weapon is the sole candidate; one left from the
    // row before could be proposed in its place.
    for (int32_t& w : player->weaponowned) w = 0;
    for (int32_t& a : player->ammo) a = 0;
    player->weaponowned[c.owned] = 1;
    player->readyweapon = c.ready;
    // Without this reset a proposal made in the row before could pass for one made here.
    player->pendingweapon = wp_nochange;
    player->ammo[c.ammo] = c.before;
    P_GiveAmmo(player, c.ammo, 1);
    EXPECT_EQ(player->pendingweapon, c.pending) << c.ammo << " " << int(c.ready) << " " << int(c.owned);
  }
}

// A gift counts as taken when either the weapon or some of its ammunition was of use. The missiles
// go from 0 to 8 with two clips of 4, then to 12 with the single clip of a dropped weapon.
TEST_F(Give, AWeaponGivesClipsOfItsAmmunitionAndIsBroughtUpWhenNew) {
  EXPECT_TRUE(P_GiveWeaponSlot(player, wp_seekingmissiles, false));
  EXPECT_EQ(player->ammo[am_tarnomisl], 8) << "two clips of 4";
  EXPECT_EQ(player->pendingweapon, wp_seekingmissiles);
  // Cleared so that the next check can tell whether the second gift brings the weapon up again.
  player->pendingweapon = wp_nochange;
  EXPECT_TRUE(P_GiveWeaponSlot(player, wp_seekingmissiles, true));
  EXPECT_EQ(player->ammo[am_tarnomisl], 12) << "one clip when dropped";
  EXPECT_EQ(player->pendingweapon, wp_nochange) << "owned already";
  // Filling the counter removes the last reason to accept: the weapon is owned and no missile
  // fits.
  player->ammo[am_tarnomisl] = player->maxammo[am_tarnomisl];
  EXPECT_FALSE(P_GiveWeaponSlot(player, wp_seekingmissiles, false)) << "nothing more to give";

  // The gravity wave fills a charge of its own instead of an ammunition counter, so its refusal
  // needs both ownership and a full charge.
  EXPECT_TRUE(P_GiveWeaponSlot(player, wp_gravitywave, false));
  EXPECT_EQ(player->gravitywavecharge, 15);
  EXPECT_FALSE(P_GiveWeaponSlot(player, wp_gravitywave, false)) << "charged and owned";
  EXPECT_TRUE(P_GiveWeaponSlot(player, wp_plasmaspreader, false)) << "no ammunition: new is enough";
}

// In modes 0 and 1 the result is false even when the player gains the weapon, because false tells
// the caller to leave the item in place. Success therefore has to be read from the player's
// fields.
TEST_F(Give, InANetworkGameAWeaponIsTakenOnceAndStays) {
  config_netgame = true;
  struct Case {
    int32_t deathmatch;
    // With clips of 4, mode 0 gives two clips, 8 missiles, and mode 1 gives five, 20 missiles.
    int32_t ammo;
  } cases[] = {{0, 8}, {1, 20}};
  for (const Case& c : cases) {
    deathmatch = c.deathmatch;
    // The weapon must be unowned again for each mode, since an owned one gives nothing here.
    player->weaponowned[wp_seekingmissiles] = 0;
    player->ammo[am_tarnomisl] = 0;
    player->bonuscount = 0;
    EXPECT_FALSE(P_GiveWeaponSlot(player, wp_seekingmissiles, false)) << "the item stays";
    EXPECT_EQ(player->weaponowned[wp_seekingmissiles], 1);
    EXPECT_EQ(player->ammo[am_tarnomisl], c.ammo);
    EXPECT_EQ(player->bonuscount, 6);
    EXPECT_EQ(player->pendingweapon, wp_seekingmissiles);
    EXPECT_FALSE(P_GiveWeaponSlot(player, wp_seekingmissiles, false));
    EXPECT_EQ(player->ammo[am_tarnomisl], c.ammo) << "owned: nothing";
  }
  deathmatch = 2;
  EXPECT_TRUE(P_GiveWeaponSlot(player, wp_seekingmissiles, false)) << "mode 2 takes it like single play";
  deathmatch = 0;
  EXPECT_TRUE(P_GiveWeaponSlot(player, wp_seekingmissiles, true)) << "a dropped one too";
}

// Strength and the map are stored as a plain 1, while the other powers store a count. A power with
// a count may be taken again while it runs; the map is refused once held.
TEST_F(Give, PowersLastTheirTimesAndOthersAreTakenOnlyWhenNotHeld) {
  struct Case {
    int32_t power, value;
  } cases[] = {{pw_invulnerability, 1050}, {pw_strength, 1}, {pw_invisibility, 2100},
               {pw_ironfeet, 2100},        {pw_allmap, 1},   {pw_infrared, 4200}};
  for (const Case& c : cases) {
    EXPECT_TRUE(P_GivePower(player, c.power)) << c.power;
    EXPECT_EQ(player->powers[c.power], c.value) << c.power;
  }
  EXPECT_FALSE(P_GivePower(player, pw_allmap)) << "held";
  EXPECT_TRUE(P_GivePower(player, pw_invulnerability)) << "timed powers renew";
  EXPECT_TRUE(mo->flags & MF_SHADOW);
}

// Health is kept twice, in the player and in the map object, and both copies have to move
// together.
TEST_F(Give, BerserkRaisesHealthTo100) {
  player->health = mo->health = 30;
  P_GivePower(player, pw_strength);
  EXPECT_EQ(player->health, 100);
  EXPECT_EQ(mo->health, 100);
}

// A gift that fits only in part is still accepted and cut at the maximum: 90 + 25 health becomes
// 100, 95 + 20 energy becomes 100, and 97 + 5 bombs becomes 99. Refusal starts when nothing can be
// added.
TEST_F(Give, HealthArmourEnergyBombsAndPowerupsStopAtTheirMaxima) {
  player->health = mo->health = 90;
  EXPECT_TRUE(P_GiveHealth(player, 25));
  EXPECT_EQ(player->health, 100);
  EXPECT_EQ(mo->health, 100);
  EXPECT_FALSE(P_GiveHealth(player, 25));

  // Points follow the class, 100 for class 1 and 200 for class 2, so a second class 1 is refused
  // while class 2 still improves on it.
  EXPECT_TRUE(P_GiveArmorClass(player, 1));
  EXPECT_EQ(player->armorpoints, 100);
  EXPECT_FALSE(P_GiveArmorClass(player, 1));
  EXPECT_TRUE(P_GiveArmorClass(player, 2));
  EXPECT_EQ(player->armortype, 2);
  EXPECT_EQ(player->armorpoints, 200);

  player->energy = 95;
  EXPECT_TRUE(P_GiveEnergy(player, 20));
  EXPECT_EQ(player->energy, 100);
  EXPECT_FALSE(P_GiveEnergy(player, 20));

  player->plasmabombs = 97;
  EXPECT_TRUE(P_GivePlasmaBombs(player, 5));
  EXPECT_EQ(player->plasmabombs, 99);
  EXPECT_FALSE(P_GivePlasmaBombs(player, 5));

  for (int32_t i = 1; i <= 6; i++) EXPECT_TRUE(P_GiveCannonPowerup(player)) << i;
  EXPECT_FALSE(P_GiveCannonPowerup(player));
  EXPECT_EQ(player->neutronpowerups, 6);
  // Starting at 5 leaves room for one more, which shows a maximum of 6 without repeating the loop
  // above.
  player->spreaderpowerups = 5;
  EXPECT_TRUE(P_GiveSpreaderPowerup(player));
  EXPECT_FALSE(P_GiveSpreaderPowerup(player));
}

TEST_F(Give, UpgradesRiseOnlyToAHigherLevelAndKeysSetTheBonus) {
  // The order of this table must match the upgrade numbers, because the result of gives[u] is
  // looked up in upgrades[u].
  bool (*const gives[])(player_t*, int32_t) = {P_GiveRapidShield, P_GiveRapidEnergy, P_GiveManeuverJets,
                                               P_GiveNightVision, P_GiveAlds};
  for (int32_t u = 0; u < NUMUPGRADES; u++) {
    EXPECT_TRUE(gives[u](player, 3)) << u;
    EXPECT_FALSE(gives[u](player, 3)) << u;
    EXPECT_FALSE(gives[u](player, 2)) << u;
    EXPECT_EQ(player->upgrades[u], 3) << u;
  }
  player->bonuscount = 0;
  P_GiveKey(player, it_redskull);
  EXPECT_EQ(player->cards[it_redskull], 1);
  EXPECT_EQ(player->bonuscount, 6);
}

}  // namespace
