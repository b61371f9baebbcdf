// The game's own weapon states, appended to the state table.
#pragma once

#include <cstdint>

struct player_t;

// No ammunition: the energy weapons and the gravity wave.
constexpr int32_t am_noammo = 5;

struct weaponinfo_t {
  int32_t ammo;  // ammotype_t, or am_noammo
};
// By weapontype_t.
extern const weaponinfo_t weaponinfo[9];

// Fires the player's plasma bomb when it has one. Nothing yet.
void TZ_UsePlasmaBomb(player_t* player);
// The name a weapon is announced by when chosen; empty for now.
const char* TZ_WeaponName(int32_t weapon);

// The states TZ_InitWeaponStates appended, right after the built-in ones.
extern int32_t weaponstatecount;

void TZ_InitWeaponStates();
