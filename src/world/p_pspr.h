// The two weapon layers drawn over a player's view.
#pragma once

#include "Base/d_types.h"

struct player_t;
struct state_t;

enum psprnum_t { ps_weapon, ps_flash, NUMPSPRITES };

struct pspdef_t {
  state_t* state;  // nil: off
  int32_t tics;
  fixed_t sx;
  fixed_t sy;
};

// A spawned player's layers: both off, the weapon in hand brought up.
// Nothing yet.
void P_InitWeaponLayers(player_t* player);
// The weapon in hand goes down (a dying player's). Nothing yet.
void P_LowerWeapon(player_t* player);
// Moves both weapon layers one tic: raising, lowering, firing. Nothing yet.
void P_RunWeaponLayers(player_t* player);
