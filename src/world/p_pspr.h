// The two weapon layers drawn over a player's view: raising, lowering,
// firing and the fall back to a weapon with ammunition.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct player_t;
struct state_t;

enum psprnum_t { ps_weapon, ps_flash, NUMPSPRITES };

struct pspdef_t {
  state_t* state;  // nil: off
  int32_t tics;
  fixed_t sx;
  fixed_t sy;
};

constexpr fixed_t WEAPONTOP = 32 * FRACUNIT;
constexpr fixed_t WEAPONBOTTOM = 128 * FRACUNIT;
constexpr fixed_t RAISESPEED = 12 * FRACUNIT;
constexpr fixed_t LOWERSPEED = 12 * FRACUNIT;

// The vertical aim the hitscan weapons share during one shot.
extern fixed_t bulletslope;

// The ammunition count of the weapon in hand; nil for the energy weapons.
int32_t* P_AmmoInHand(player_t* player);
// Puts the layer into the state (0: off) and runs the zero-tic states that
// follow.
void P_SetPsprite(player_t* player, int32_t layer, int32_t state);
// A spawned player's layers: both off, the weapon in hand brought up.
void P_InitWeaponLayers(player_t* player);
// The pending weapon (else the one in hand) starts up from the bottom.
void P_RaiseNewWeapon(player_t* player);
// Whether the weapon in hand can fire; if not, a fallback becomes pending and
// the weapon goes down.
bool P_EnsureAmmo(player_t* player);
// The weapon in hand starts its attack, when it has ammunition.
void P_FireWeaponInHand(player_t* player);
// The weapon in hand goes down (a dying player's).
void P_LowerWeapon(player_t* player);
// Moves both weapon layers one tic.
void P_RunWeaponLayers(player_t* player);
// Sets bulletslope for the object's shot: the aim, a little to either side,
// else the player's look.
void P_HitscanSlope(mobj_t* mo);
// One bullet along the bullet slope; jittered unless accurate.
void P_FireBullet(mobj_t* mo, bool accurate);
