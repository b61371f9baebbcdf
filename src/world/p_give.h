// What a player may be given: ammunition, weapons, health, armour, energy,
// keys, powers and the ship's upgrades. Each answers whether anything was
// given.
#pragma once

#include <cstdint>

struct player_t;

// Whether a weapon was given as dropped by a dying monster.
bool P_GiveAmmo(player_t* player, int32_t ammo, int32_t count);
bool P_GiveWeaponSlot(player_t* player, int32_t weapon, bool dropped);
bool P_GiveHealth(player_t* player, int32_t amount);
bool P_GiveArmorClass(player_t* player, int32_t armorclass);
bool P_GiveEnergy(player_t* player, int32_t amount);
void P_GiveKey(player_t* player, int32_t key);
bool P_GivePower(player_t* player, int32_t power);
// Each raises its upgrade to the level when it is higher.
bool P_GiveRapidShield(player_t* player, int32_t level);
bool P_GiveRapidEnergy(player_t* player, int32_t level);
bool P_GiveManeuverJets(player_t* player, int32_t level);
bool P_GiveNightVision(player_t* player, int32_t level);
bool P_GiveAlds(player_t* player, int32_t level);
bool P_GivePlasmaBombs(player_t* player, int32_t count);
// One more neutron-cannon (neutron-spreader) power-up, up to 6.
bool P_GiveCannonPowerup(player_t* player);
bool P_GiveSpreaderPowerup(player_t* player);

// The upgrade level and message by the count of power-ups after a pickup.
struct weaponpowerup_t {
  int32_t level;
  const char* message;
};
constexpr int32_t NUMWEAPONPOWERUPS = 7;
extern const weaponpowerup_t CannonPowerups[NUMWEAPONPOWERUPS];
extern const weaponpowerup_t SpreaderPowerups[NUMWEAPONPOWERUPS];

// What every pickup adds to the bonus counter (the screen's flash).
constexpr int32_t BONUSADD = 6;

// The timed powers' tics.
constexpr int32_t INVULNTICS = 1050;
constexpr int32_t INVISTICS = 2100;
constexpr int32_t IRONTICS = 2100;
constexpr int32_t INFRATICS = 4200;
