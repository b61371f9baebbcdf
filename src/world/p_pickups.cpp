// The touch of a pickup: the game's own by the values the object carries,
// the inherited ones by their sprite.
#include "world/p_interaction.h"

#include <cstdint>
#include <string>

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_format.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_commonsounds.h"
#include "world/p_give.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_texts.h"
#include "world/p_ticker.h"

namespace {

constexpr int32_t CANNONPOWERUP_EDNUM = 1011;
constexpr int32_t SPREADERPOWERUP_EDNUM = 1013;

// What a touch gave: the message and the named sound, or the type's sound.
struct pickup_t {
  // While this is false P_TouchSpecialThing leaves the object where it is, with no message, sound
  // or item count.
  bool given = false;
  std::string message;
  // Nil makes P_TouchSpecialThing play soundnum instead.
  const char* sound = "itemup";
  int32_t soundnum = -1;
};

bool Owns(const player_t* player, int32_t weapon) { return player->weaponowned[weapon] != 0; }

// The text is taken by its length, cut to the size of the field, so it needs no terminator.
std::string TypeMessage(const mobjinfo_t& info) {
  const size_t n = std::min<size_t>(info.PickupMessageLength, PICKUP_MESSAGE_SIZE);
  return std::string(info.PickupMessage, n);
}

void GiveCustomWeapons(player_t* player, const mobj_t* special, pickup_t& got) {
  for (int32_t w = 0; w < NUMWEAPONS; w++) {
    if (!special->WeaponAdd[w]) continue;
    int32_t weapon = w;
    // The standard EPC stands for the next step up: a player without one gets it, an owner gets
    // the enhanced one, and an owner of the enhanced one gets the super EPC, except in episode 1.
    if (w == wp_standardepc) {
      if (Owns(player, wp_enchancedepc) && gameepisode != 1) weapon = wp_superepc;
      else if (Owns(player, wp_standardepc)) weapon = wp_enchancedepc;
    }
    if (!P_GiveWeaponSlot(player, weapon, (special->flags & MF_DROPPED) != 0)) continue;
    got.given = true;
    if (weapon == wp_enchancedepc) got.message = "Enchanced EPC aquired";
    if (weapon == wp_superepc) got.message = "Super EPC aquired";
  }
}

// The game's own pickups, from the values the object carries and its type's.
pickup_t TouchCustom(player_t* player, const mobj_t* special) {
  pickup_t got;
  const mobjinfo_t& info = mobjinfo[special->type];
  // A reference into the result, so each line below updates it. The |= does not short-circuit:
  // every gift is tried even after an earlier one succeeded.
  bool& g = got.given;
  if (special->ArmorInc > 0) g |= P_GiveArmorClass(player, special->ArmorInc);
  if (special->EnergyInc > 0) g |= P_GiveEnergy(player, special->EnergyInc);
  // The shield is the player's health here, so its amounts go through P_GiveHealth.
  if (special->ShieldInc > 0) g |= P_GiveHealth(player, special->ShieldInc);
  // The set values only top up, by the difference: ArmorSet 150 against 100 points asks for 50.
  // They follow the increases and compare with the points as those left them.
  if (special->ArmorSet > player->armorpoints) g |= P_GiveArmorClass(player, special->ArmorSet - player->armorpoints);
  if (special->EnergySet > player->energy) g |= P_GiveEnergy(player, special->EnergySet - player->energy);
  if (special->ShieldSet > player->health) g |= P_GiveHealth(player, special->ShieldSet - player->health);
  for (int32_t k = 0; k < NUMAMMO; k++)
    if (special->AmmoAdd[k] > 0) g |= P_GiveAmmo(player, k, special->AmmoAdd[k]);
  GiveCustomWeapons(player, special, got);
  if (info.RapidShield > 0) g |= P_GiveRapidShield(player, info.RapidShield);
  if (info.RapidEnergy > 0) g |= P_GiveRapidEnergy(player, info.RapidEnergy);
  if (info.ManeuverJets > 0) g |= P_GiveManeuverJets(player, info.ManeuverJets);
  if (info.NightVision > 0) g |= P_GiveNightVision(player, info.NightVision);
  if (info.Alds > 0) g |= P_GiveAlds(player, info.Alds);
  if (info.PlasmaBomb > 0) g |= P_GivePlasmaBombs(player, info.PlasmaBomb);
  // The call comes first because the message is looked up by the powerup count it leaves behind.
  if (info.KurnEdNum == CANNONPOWERUP_EDNUM && P_GiveCannonPowerup(player)) {
    g = true;
    got.message = CannonPowerups[player->neutronpowerups].message;
  }
  // Without the plasma spreader the powerup is not even tried, so the object stays unless
  // something else in it was given.
  if (info.KurnEdNum == SPREADERPOWERUP_EDNUM && Owns(player, wp_plasmaspreader) && P_GiveSpreaderPowerup(player)) {
    g = true;
    got.message = SpreaderPowerups[player->spreaderpowerups].message;
  }
  // A weapon or powerup message set above wins over the type's own text.
  if (got.message.empty()) got.message = TypeMessage(info);
  got.sound = nullptr;
  got.soundnum = info.PickupSound;
  return got;
}

// Being constexpr, it lets sprite names serve as case labels, and two equal names would not
// compile.
constexpr uint32_t W(const char* name) { return Info_PackSpriteName(name); }

// Health is held both by the player and by its map object; setting only one would leave them out
// of step. The object may be nil.
void SetHealth(player_t* player, int32_t health) {
  player->health = health;
  if (player->mo) player->mo->health = health;
}

pickup_t Given(bool given, std::string message, const char* sound = "itemup") {
  pickup_t got;
  got.given = given;
  got.message = std::move(message);
  got.sound = sound;
  return got;
}

pickup_t Key(player_t* player, int32_t key, const std::string& message) {
  // The message is chosen before P_GiveKey, while cards still tells whether the key is new. A key
  // already owned counts as given, but silently.
  pickup_t got = Given(true, player->cards[key] ? std::string() : message);
  P_GiveKey(player, key);
  // Everyone in a network game needs the key: it stays for the others.
  if (config_netgame) {
    // P_TouchSpecialThing drops the message of a pickup not given, so it is sent here. Later
    // touches by an owner have an empty message and stay quiet.
    if (!got.message.empty()) P_SetPlayerMessage(player, got.message);
    got.given = false;
  }
  return got;
}

pickup_t Power(player_t* player, int32_t power, const std::string& message) {
  return Given(P_GivePower(player, power), message, "getpow");
}

pickup_t Weapon(player_t* player, int32_t weapon, bool dropped, const std::string& message) {
  return Given(P_GiveWeaponSlot(player, weapon, dropped), message, "wpnup");
}

pickup_t Ammo(player_t* player, int32_t ammo, int32_t count, const std::string& message) {
  return Given(P_GiveAmmo(player, ammo, count), message);
}

// Counts other than 1 and 4, zero included, are put into the format text.
std::string ShellMessage(int32_t added) {
  if (added == 1) return P_Text(PT_GOTONESHELL);
  if (added == 4) return P_Text(PT_GOTSHELLS);
  return FormatText(P_FormatOfText(P_Text(PT_GOTMANYSHELLS)), added);
}

pickup_t Backpack(player_t* player) {
  // Only the first backpack doubles the limits: 400 becomes 800 and stays 800 with the next one.
  // The doubling comes before the ammunition, so that the clips are given against the raised
  // limits.
  if (!player->backpack) {
    for (int32_t k = 0; k < NUMAMMO; k++) player->maxammo[k] *= 2;
    player->backpack = 1;
  }
  for (int32_t k = 0; k < NUMAMMO; k++) P_GiveAmmo(player, k, clipammo[k]);
  return Given(true, P_Text(PT_GOTBACKPACK));
}

// The inherited pickups, chosen by sprite.
pickup_t TouchBySprite(player_t* player, const mobj_t* special) {
  const bool dropped = (special->flags & MF_DROPPED) != 0;
  // A sprite number out of range becomes 0 and ends in the error of the default case.
  const uint32_t sprite = special->sprite >= 0 && special->sprite < numsprites ? sprnames[special->sprite] : 0;
  const int32_t spawnhealth = mobjinfo[player->mo ? player->mo->type : MT_PLAYER].SpawnHealth;
  switch (sprite) {
    case W("ARM1"): return Given(P_GiveArmorClass(player, p_greenarmorclass), P_Text(PT_GOTARMOR));
    case W("ARM2"): return Given(P_GiveArmorClass(player, p_bluearmorclass), P_Text(PT_GOTMEGA));
    case W("BON1"):
      // Capped, not refused: at 200 of 200 the bonus adds nothing but is still taken. The same
      // holds for the armour bonus and the soulsphere.
      SetHealth(player, std::min(player->health + p_healthbonus, p_maxbonushealth));
      return Given(true, P_Text(PT_GOTHTHBONUS));
    case W("BON2"):
      player->armorpoints = std::min(player->armorpoints + 1, p_maxbonusarmor);
      // Points without an armour type get type 1; a type already worn is kept.
      if (!player->armortype) player->armortype = 1;
      return Given(true, P_Text(PT_GOTARMBONUS));
    case W("BKEY"): return Key(player, it_bluecard, P_Text(PT_GOTBLUECARD));
    case W("YKEY"): return Key(player, it_yellowcard, P_Text(PT_GOTYELWCARD));
    case W("RKEY"): return Key(player, it_redcard, P_Text(PT_GOTREDCARD));
    case W("BSKU"): return Key(player, it_blueskull, P_Text(PT_GOTBLUESKUL));
    case W("YSKU"): return Key(player, it_yellowskull, P_Text(PT_GOTYELWSKUL));
    case W("RSKU"): return Key(player, it_redskull, P_Text(PT_GOTREDSKULL));
    case W("STIM"): return Given(P_GiveHealth(player, p_stimpackhealth), P_Text(PT_GOTSTIM));
    case W("MEDI"): {
      // Judged before the health is given: with a spawn health of 100 the urgent text needs less
      // than 25, which a medikit of 25 would always lift the player past.
      const bool needed = player->health < spawnhealth / 4;
      return Given(P_GiveHealth(player, p_medikithealth),
                   needed ? P_Text(PT_GOTMEDINEED) : P_Text(PT_GOTMEDIKIT));
    }
    case W("SOUL"):
      // From 150 health, 100 more stops at the limit of 200.
      SetHealth(player, std::min(player->health + p_soulspherehealth, p_maxbonushealth));
      return Given(true, P_Text(PT_GOTSUPER), "getpow");
    case W("PINV"): return Power(player, pw_invulnerability, P_Text(PT_GOTINVUL));
    case W("PSTR"): {
      pickup_t got = Power(player, pw_strength, P_Text(PT_GOTBERSERK));
      // The weapon change is asked for whether or not the power was given.
      if (player->readyweapon != wp_neutroncannons) player->pendingweapon = wp_neutroncannons;
      return got;
    }
    case W("PINS"): return Power(player, pw_invisibility, P_Text(PT_GOTINVIS));
    case W("MEGA"):
      // Sets the health instead of adding to it. The armour's result is dropped, since the sphere
      // is taken in any case.
      SetHealth(player, p_megaspherehealth);
      P_GiveArmorClass(player, p_bluearmorclass);
      return Given(true, P_Text(PT_GOTMSPHERE), "getpow");
    case W("SUIT"): return Power(player, pw_ironfeet, P_Text(PT_GOTSUIT));
    case W("PMAP"): return Power(player, pw_allmap, P_Text(PT_GOTMAP));
    case W("PVIS"): return Power(player, pw_infrared, P_Text(PT_GOTVISOR));
    case W("CLIP"):
      // A dropped clip holds half, rounded down: 25 for a clip of 50.
      return Ammo(player, am_tarnoshell, dropped ? clipammo[am_tarnoshell] / 2 : clipammo[am_tarnoshell], P_Text(PT_GOTCLIP));
    case W("AMMO"): return Ammo(player, am_tarnoshell, clipammo[am_tarnoshell] * 5, P_Text(PT_GOTCLIPBOX));
    case W("ROCK"): return Ammo(player, am_tarnonuke, p_rocketammo, P_Text(PT_GOTROCKET));
    case W("BROK"): return Ammo(player, am_tarnonuke, p_rocketammo * 5, P_Text(PT_GOTROCKBOX));
    case W("CELL"): return Ammo(player, am_tarnotorp, p_cellammo, P_Text(PT_GOTCELL));
    case W("CELP"): return Ammo(player, am_tarnotorp, p_cellammo * 5, P_Text(PT_GOTCELLBOX));
    case W("SHEL"): {
      // The message names what was really added, which the ammunition limit may make less than
      // p_shellammo; with 1 of 4 added it is the single shell's text.
      const int32_t before = player->ammo[am_tarnomisl];
      pickup_t got = Ammo(player, am_tarnomisl, p_shellammo, "");
      got.message = ShellMessage(player->ammo[am_tarnomisl] - before);
      return got;
    }
    case W("SBOX"): return Ammo(player, am_tarnomisl, p_shellammo * 5, P_Text(PT_GOTSHELLBOX));
    case W("BPAK"): return Backpack(player);
    case W("BFUG"): return Weapon(player, wp_gravitywave, false, P_Text(PT_GOTBFG9000));
    case W("MGUN"): return Weapon(player, wp_seekingmissiles, dropped, P_Text(PT_GOTCHAINGUN));
    case W("CSAW"): return Weapon(player, wp_enchancedepc, false, P_Text(PT_GOTCHAINSAW));
    case W("LAUN"): return Weapon(player, wp_nuke, false, P_Text(PT_GOTLAUNCHER));
    case W("PLAS"): return Weapon(player, wp_phasetorpedoes, false, P_Text(PT_GOTPLASMA));
    case W("SHOT"): return Weapon(player, wp_plasmaspreader, dropped, P_Text(PT_GOTSHOTGUN));
    case W("SGN2"): return Weapon(player, wp_superepc, dropped, P_Text(PT_GOTSHOTGUN2));
    // Each sprite that can be touched without MF3_EX_CUSTOMPICKUP needs a case above, or its touch
    // ends here.
    default: I_Error("P_TouchSpecialThing(): Unknown gettable thing");
  }
}

}  // namespace

void P_TouchSpecialThing(mobj_t* special, mobj_t* toucher) {
  // Called before any test, so the watcher also sees touches that give nothing.
  if (P_TouchSpecialThingWatch) P_TouchSpecialThingWatch(special, toucher);
  // Subtracted in 64 bits, so distant heights cannot overflow. With a toucher 56 high and a pickup
  // 16 high, the pickup's base may lie from 16 below to 56 above the toucher's.
  const int64_t delta = int64_t{special->z} - toucher->z;
  if (delta > toucher->height || delta < -int64_t{special->height}) return;
  player_t* player = toucher->player;
  // One pickup per player and tic: a second object touched in the same tic waits for a later one.
  if (!player || player->lastpickuptime == leveltime || toucher->health <= 0) return;

  const pickup_t got =
      (special->flags3_ex & MF3_EX_CUSTOMPICKUP) ? TouchCustom(player, special) : TouchBySprite(player, special);
  // Leaves lastpickuptime alone, so a useless object does not use up the tic's one pickup.
  if (!got.given) return;
  player->lastpickuptime = leveltime;
  if (!got.message.empty()) P_SetPlayerMessage(player, got.message);
  // Read before the removal below, while the object's flags are still there to test.
  if (special->flags & MF_COUNTITEM) player->itemcount++;
  A_RemoveSelf(special, nullptr, nullptr);
  player->bonuscount += BONUSADD;
  // Everything above changes the game for whichever player touched it; only the sound is limited
  // to the player at this console.
  if (P_PlayerNumber(player) != consoleplayer) return;
  if (got.sound) S_StartSoundName(nullptr, got.sound, false);
  else P_SoundNum(nullptr, got.soundnum);
}
