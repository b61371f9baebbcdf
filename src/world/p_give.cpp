/*
 * Applies pickups to a player and reports whether they had any effect. The functions share a
 * pattern: refuse when the player is at the limit, else add in 64 bits and cap, so a partly used
 * pickup still counts as given. Weapons go through P_GiveAmmo for their ammunition, and that may
 * in turn select another weapon. Health changes are copied to the player's mobj, when there is
 * one, to keep the two in agreement.
 */
#include "world/p_give.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/tz_weapons.h"

// Indexed by the count after the pickup, with levels rising at 1, 3 and 6. The seven entries cover
// counts 0 to MAXPOWERUPS, so a higher limit needs longer tables.
const weaponpowerup_t CannonPowerups[NUMWEAPONPOWERUPS] = {
    {0, ""},
    {1, "Level 2 Neutron Cannons Acquired"},
    {1, "1 Powerup required for next level"},
    {2, "Level 3 Neutron Cannons Acquired"},
    {2, "2 Powerups required for next level"},
    {2, "1 Powerup required for next level"},
    {3, "Level 4 Neutron Cannons Acquired"},
};
const weaponpowerup_t SpreaderPowerups[NUMWEAPONPOWERUPS] = {
    {0, ""},
    {1, "Level 2 Neutron Spreader Acquired"},
    {1, "1 Powerup required for next level"},
    {2, "Level 3 Neutron Spreader Acquired"},
    {2, "2 Powerups required for next level"},
    {2, "1 Powerup required for next level"},
    {3, "Level 4 Neutron Spreader Acquired"},
};

namespace {

constexpr int32_t MAXPOWERUPS = 6;

// A weapon the player owns that the first ammunition of a kind brings up.
void ProposeWeapon(player_t* player, int32_t ammo) {
  const weapontype_t ready = player->readyweapon;
  if (ammo == am_tarnoshell) {
    if (ready == wp_neutroncannons && player->weaponowned[wp_standardepc]) player->pendingweapon = wp_standardepc;
    return;
  }
  // The wp_nochange entry must not be used as an index into weaponowned; the return above keeps
  // shells from reaching it.
  static const weapontype_t byammo[NUMAMMO] = {wp_nochange, wp_seekingmissiles, wp_phasetorpedoes, wp_nuke};
  const weapontype_t weapon = byammo[ammo];
  if ((ready == wp_neutroncannons || ready == wp_standardepc) && player->weaponowned[weapon])
    player->pendingweapon = weapon;
}

// The weapon's ammunition, clips times the clip; false when nothing went in.
bool GiveWeaponAmmo(player_t* player, int32_t weapon, int32_t clips) {
  const int32_t ammo = weaponinfo[weapon].ammo;
  // Weapons without an ammunition kind stop here; an index out of range would be a fatal error in
  // P_GiveAmmo.
  if (ammo < 0 || ammo >= NUMAMMO) return false;
  return P_GiveAmmo(player, ammo, clipammo[ammo] * clips);
}

bool RaiseCharge(player_t* player) {
  if (player->gravitywavecharge >= p_gravitywavecharge) return false;
  player->gravitywavecharge = p_gravitywavecharge;
  return true;
}

bool RaiseUpgrade(player_t* player, int32_t upgrade, int32_t level) {
  if (level <= player->upgrades[upgrade]) return false;
  player->upgrades[upgrade] = level;
  return true;
}

bool AddPowerup(int32_t& count) {
  if (count >= MAXPOWERUPS) return false;
  count++;
  return true;
}

}  // namespace

bool P_GiveAmmo(player_t* player, int32_t ammo, int32_t count) {
  // Tested before the range check, so that no ammunition is a quiet refusal and not an error.
  if (ammo == am_noammo) return false;
  if (gameepisode == 1 && (ammo == am_tarnotorp || ammo == am_tarnonuke)) return false;
  if (ammo < 0 || ammo >= NUMAMMO) I_Error("P_GiveAmmo(): bad type %d", ammo);
  if (player->ammo[ammo] >= player->maxammo[ammo]) return false;
  if (gameskill == sk_nightmare) count <<= 1;
  const int32_t before = player->ammo[ammo];
  // With 190 held, 20 given and a maximum of 200 the player gets 10 and the answer is still true.
  player->ammo[ammo] = static_cast<int32_t>(std::min<int64_t>(int64_t{before} + count, player->maxammo[ammo]));
  // Only a player who had run out is offered a weapon.
  if (before == 0) ProposeWeapon(player, ammo);
  return true;
}

bool P_GiveWeaponSlot(player_t* player, int32_t weapon, bool dropped) {
  if (weapon < 0 || weapon >= NUMWEAPONS) return false;
  const auto slot = static_cast<weapontype_t>(weapon);
  // In these net games a weapon is given once to each player and the answer is false even then, so
  // the pickup can stay for the others. Dropped weapons and deathmatch 2 take the ordinary path
  // below.
  if (config_netgame && deathmatch != 2 && !dropped) {
    if (player->weaponowned[weapon]) return false;
    player->bonuscount += BONUSADD;
    player->weaponowned[weapon] = 1;
    GiveWeaponAmmo(player, weapon, deathmatch ? 5 : 2);
    if (slot == wp_gravitywave) RaiseCharge(player);
    // Set after the ammunition, since ProposeWeapon may have chosen another weapon; the one picked
    // up wins.
    player->pendingweapon = slot;
    if (P_PlayerNumber(player) == consoleplayer) S_StartSoundName(nullptr, "wpnup", false);
    return false;
  }
  // The gravity wave takes a full charge in place of ammunition. An owned weapon counts as given
  // only if some of this went in.
  bool given = slot == wp_gravitywave ? RaiseCharge(player) : GiveWeaponAmmo(player, weapon, dropped ? 1 : 2);
  if (!player->weaponowned[weapon]) {
    given = true;
    player->weaponowned[weapon] = 1;
    player->pendingweapon = slot;
  }
  return given;
}

bool P_GiveHealth(player_t* player, int32_t amount) {
  // Without a mobj the limit comes from the standard player type.
  const int32_t type = player->mo ? player->mo->type : MT_PLAYER;
  const int32_t most = mobjinfo[type].SpawnHealth;
  if (player->health >= most) return false;
  player->health = static_cast<int32_t>(std::min<int64_t>(int64_t{player->health} + amount, most));
  if (player->mo) player->mo->health = player->health;
  return true;
}

bool P_GiveArmorClass(player_t* player, int32_t armorclass) {
  const int32_t points = armorclass * 100;
  // Compares points, not classes: class 1 is refused at 150 points, but at 80 points it replaces
  // class 2 armour with 100 points of class 1.
  if (player->armorpoints >= points) return false;
  player->armortype = armorclass;
  player->armorpoints = points;
  return true;
}

bool P_GiveEnergy(player_t* player, int32_t amount) {
  if (player->energy >= p_playermaxenergy) return false;
  player->energy = static_cast<int32_t>(std::min<int64_t>(int64_t{player->energy} + amount, p_playermaxenergy));
  return true;
}

void P_GiveKey(player_t* player, int32_t key) {
  // A key already held changes nothing, not even the bonus counter.
  if (key < 0 || key >= NUMCARDS || player->cards[key]) return;
  player->bonuscount = BONUSADD;
  player->cards[key] = 1;
}

// The timed powers restart at their full time even while running. Those in the default case are
// given once and refused while held.
bool P_GivePower(player_t* player, int32_t power) {
  switch (power) {
    case pw_invulnerability: player->powers[power] = INVULNTICS; return true;
    case pw_strength:
      // Lifts low health to 100 but never lowers a higher value.
      if (player->health < 100) {
        player->health = 100;
        if (player->mo) player->mo->health = 100;
      }
      player->powers[power] = 1;
      return true;
    case pw_invisibility:
      player->powers[power] = INVISTICS;
      if (player->mo) player->mo->flags |= MF_SHADOW;
      return true;
    case pw_ironfeet: player->powers[power] = IRONTICS; return true;
    case pw_infrared: player->powers[power] = INFRATICS; return true;
    default:
      // The range is tested first, so a bad number never indexes powers.
      if (power < 0 || power >= NUMPOWERS || player->powers[power]) return false;
      player->powers[power] = 1;
      return true;
  }
}

// An upgrade only rises: level 2 after 1 is taken, while 1 after 2, or 2 again, is refused.
bool P_GiveRapidShield(player_t* player, int32_t level) { return RaiseUpgrade(player, up_rapidshield, level); }
bool P_GiveRapidEnergy(player_t* player, int32_t level) { return RaiseUpgrade(player, up_rapidenergy, level); }
bool P_GiveManeuverJets(player_t* player, int32_t level) { return RaiseUpgrade(player, up_maneuverjets, level); }
bool P_GiveNightVision(player_t* player, int32_t level) { return RaiseUpgrade(player, up_nightvision, level); }
bool P_GiveAlds(player_t* player, int32_t level) { return RaiseUpgrade(player, up_alds, level); }

bool P_GivePlasmaBombs(player_t* player, int32_t count) {
  if (player->plasmabombs >= p_playermaxplasmabombs) return false;
  player->plasmabombs =
      static_cast<int32_t>(std::min<int64_t>(int64_t{player->plasmabombs} + count, p_playermaxplasmabombs));
  return true;
}

// The counter is passed by reference and stops at 6, which keeps it a valid index into the message
// table.
bool P_GiveCannonPowerup(player_t* player) { return AddPowerup(player->neutronpowerups); }
bool P_GiveSpreaderPowerup(player_t* player) { return AddPowerup(player->spreaderpowerups); }
