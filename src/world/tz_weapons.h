// The ship's nine weapons: their states, appended to the state table at
// start-up; the refire delays, energy drain and muzzle points they share; the
// phase torpedo's split, the A.L.D.S. laser and the plasma bomb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/d_types.h"
#include "world/info_records.h"

struct mobj_t;
struct player_t;

// No ammunition: the energy weapons and the gravity wave.
constexpr int32_t am_noammo = 5;

struct weaponinfo_t {
  int32_t ammo;  // ammotype_t, or am_noammo
  // The states by their patch names: the weapon comes up through its
  // "Deselect frame" and goes down through its "Select frame".
  int32_t deselectstate;  // up
  int32_t selectstate;    // down
  int32_t bobbingstate;   // ready
  int32_t shootingstate;  // attack
  int32_t firingstate;    // flash
  int32_t refiredelay;      // tics
  int32_t fastrefiredelay;  // tics, with "g_fastweaponrefire"
  const char* message;      // shown when chosen
};
// By weapontype_t; the states are 0 until TZ_InitWeaponStates.
extern weaponinfo_t weaponinfo[9];

// The states TZ_InitWeaponStates appended, right after the built-in ones.
extern int32_t weaponstatecount;

// Appends every weapon's states and stores them in weaponinfo[].
void TZ_InitWeaponStates();
// Forgets the appended states (the tables are going).
void TZ_ForgetWeaponStates();
// One state of sprite TNT1, frame 0, leading to itself; its number.
int32_t TZ_NewWeaponState(int32_t duration, actionf_t action);
// "S_TARNOWEAPONINFO<n>" for the n-th appended weapon state; empty for any
// other state.
std::string TZ_WeaponStateName(int32_t state);

// The name a weapon is announced by when chosen; empty outside 0..8.
const char* TZ_WeaponName(int32_t weapon);

// Whether the weapon in hand may fire again; a pass spends its refire time.
bool TZ_CheckWeaponRefire(player_t* player);
// A shot's energy: one point from the afterburner reserve, else from the
// energy, every few calls.
void TZ_DrainEnergy(player_t* player, int32_t amount);
// Fires the player's missile of the type from the muzzle `side` units right of
// the ship and `height` units up.
void TZ_SpawnPlayerMissileOffset(mobj_t* mo, int32_t type, int32_t side, int32_t height);

// A muzzle of an explosive projectile cannon.
struct muzzle_t {
  int32_t side;
  int32_t height;
};
// Up to `count` shells of the pattern from the ammunition left, each moved by
// a random jitter below `spread` units.
void TZ_FireEPCShells(player_t* player, const muzzle_t* pattern, int32_t count, int32_t spread);

// The ship logic's laser shot.
void TZ_FireALDSLaser(player_t* player);
// The objects a plasma bomb from the ship may hit before the sight test:
// shootable, not a player's, within its range, in cell order.
void TZ_PlasmaBombReach(const mobj_t* ship, std::vector<mobj_t*>& found);
// Fires the player's plasma bomb when it has one and the last has cleared.
void TZ_UsePlasmaBomb(player_t* player);
