/*
 * Runs the weapon layers as small state machines and supplies the shared steps of firing.
 * P_RunWeaponLayers counts down each layer and moves it on through P_SetPsprite, whose state
 * actions may call back into this code to fire, lower or switch weapons. Because of that, player
 * fields such as pendingweapon have to be set before a layer's state is changed. For hitscan shots
 * P_HitscanSlope must come first, since it leaves the slope in bulletslope for the bullets that
 * follow.
 */
#include "world/p_pspr.h"

#include "Base/i_error.h"
#include "Base/m_random.h"
#include "world/info.h"
#include "world/p_aim.h"
#include "world/p_enemy.h"
#include "world/p_hitscan.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/tz_weapons.h"

fixed_t bulletslope = 0;

namespace {

constexpr fixed_t AUTOAIMRANGE = 1024 * FRACUNIT;
constexpr fixed_t MISSILERANGE = 2048 * FRACUNIT;
// One 64th of a turn, 5.625 degrees.
constexpr angle_t AIMSTEP = 1u << 26;
// A chain of zero-tic states longer than this loops.
constexpr int32_t MAXZEROTICCHAIN = 10000;

bool HasAmmoFor(const player_t* player, int32_t weapon) {
  switch (weapon) {
    case wp_gravitywave: return player->energy >= p_gravitywaveenergy;
    case wp_seekingmissiles: return player->ammo[am_tarnomisl] >= 2;
    default: {
      const int32_t kind = weaponinfo[weapon].ammo;
      // A kind outside the ammo table means that the weapon needs none and can always fire.
      return kind < 0 || kind >= NUMAMMO || player->ammo[kind] > 0;
    }
  }
}

bool OwnedWithAmmo(const player_t* player, int32_t weapon, int32_t kind) {
  return player->weaponowned[weapon] && player->ammo[kind] > 0;
}

// Tries the weapons in a fixed order of preference; the last needs no test, so there is always an
// answer.
weapontype_t Fallback(const player_t* player) {
  if (OwnedWithAmmo(player, wp_phasetorpedoes, am_tarnotorp)) return wp_phasetorpedoes;
  if (OwnedWithAmmo(player, wp_nuke, am_tarnonuke)) return wp_nuke;
  if (OwnedWithAmmo(player, wp_seekingmissiles, am_tarnomisl)) return wp_seekingmissiles;
  if (player->weaponowned[wp_plasmaspreader] && player->neutronpowerups <= 0) return wp_plasmaspreader;
  return wp_neutroncannons;
}

}  // namespace

int32_t* P_AmmoInHand(player_t* player) {
  const int32_t kind = weaponinfo[player->readyweapon].ammo;
  return kind >= 0 && kind < NUMAMMO ? &player->ammo[kind] : nullptr;
}

void P_SetPsprite(player_t* player, int32_t layer, int32_t state) {
  pspdef_t* psp = &player->psprites[layer];
  for (int32_t step = 0;; step++) {
    if (state == 0) {
      psp->state = nullptr;
      return;
    }
    if (state < 0 || state >= numstates) {
      I_Warning("P_SetPsprite(): Unknown state %d\r\n", state);
      psp->state = nullptr;
      return;
    }
    // Counts the states passed through in this one call, so a ring of zero-tic states ends with
    // the layer off instead of hanging the game.
    if (step == MAXZEROTICCHAIN) {
      I_Warning("P_SetPsprite(): Endless zero-tic loop at state %d\r\n", state);
      psp->state = nullptr;
      return;
    }
    state_t* st = &states[state];
    psp->state = st;
    psp->tics = P_StateTics(*st);
    if (st->misc1) psp->sx = st->misc1 * FRACUNIT;
    if (st->misc2) psp->sy = st->misc2 * FRACUNIT;
    if (st->action) {
      // The action may set this same layer again through a nested call. That is why the next state
      // is read from psp and not from st, and why a layer switched off inside the action ends the
      // loop.
      st->action(player->mo, player, psp);
      if (!psp->state) return;
    }
    state = psp->state->nextstate;
    if (psp->tics != 0) return;
  }
}

void P_InitWeaponLayers(player_t* player) {
  for (pspdef_t& psp : player->psprites) psp.state = nullptr;
  player->pendingweapon = player->readyweapon;
  P_RaiseNewWeapon(player);
}

void P_RaiseNewWeapon(player_t* player) {
  if (player->pendingweapon == wp_nochange) player->pendingweapon = player->readyweapon;
  // The field names read backwards here: deselectstate starts the weapon coming up, selectstate
  // the weapon going down. The caller must already have made the pending weapon the ready one,
  // because A_Raise goes by readyweapon.
  const int32_t state = weaponinfo[player->pendingweapon].deselectstate;
  // Cleared before the state is set, since an action run at once would take a leftover pending
  // weapon as a new change.
  player->pendingweapon = wp_nochange;
  player->psprites[ps_weapon].sy = WEAPONBOTTOM;
  P_SetPsprite(player, ps_weapon, state);
}

bool P_EnsureAmmo(player_t* player) {
  if (HasAmmoFor(player, player->readyweapon)) return true;
  player->pendingweapon = Fallback(player);
  P_SetPsprite(player, ps_weapon, weaponinfo[player->readyweapon].selectstate);
  return false;
}

void P_FireWeaponInHand(player_t* player) {
  if (!P_EnsureAmmo(player)) return;
  // No ammunition is spent here; the actions of the attack states do that.
  P_SetMobjState(player->mo, S_PLAY_ATK1);
  P_SetPsprite(player, ps_weapon, weaponinfo[player->readyweapon].shootingstate);
  P_NoiseAlert(player->mo, player->mo);
}

void P_LowerWeapon(player_t* player) {
  P_SetPsprite(player, ps_weapon, weaponinfo[player->readyweapon].selectstate);
}

void P_RunWeaponLayers(player_t* player) {
  for (int32_t layer = 0; layer < NUMPSPRITES; layer++) {
    pspdef_t& psp = player->psprites[layer];
    // Tics of -1 hold a state until something else changes the layer.
    if (!psp.state || psp.tics == -1) continue;
    if (--psp.tics == 0) P_SetPsprite(player, layer, psp.state->nextstate);
  }
  // Copied after both layers have moved, so the flash stays on the weapon as it bobs.
  player->psprites[ps_flash].sx = player->psprites[ps_weapon].sx;
  player->psprites[ps_flash].sy = player->psprites[ps_weapon].sy;
}

void P_HitscanSlope(mobj_t* mo) {
  // Straight ahead, then a little left, then a little right.
  for (const angle_t offset : {angle_t{0}, AIMSTEP, angle_t{0} - AIMSTEP}) {
    // Each try overwrites the slope, and the first one that finds a target keeps it. With no
    // target a player's look decides: a look of 173 gives 4096, a rise of 1 in 16.
    bulletslope = P_AimAlongLine(mo, mo->angle + offset, AUTOAIMRANGE);
    if (AimLineTarget) return;
  }
  // The look counts whatever the local mouse setting: peers and demos carry
  // no such setting, and the look is 0 without mouse-look.
  if (mo->player) bulletslope = mo->player->look * 4096 / 173;
}

void P_FireBullet(mobj_t* mo, bool accurate) {
  const int32_t damage = 5 * (P_Random() % 3 + 1);
  angle_t angle = mo->angle;
  if (!accurate) {
    int32_t jitter = P_Random();
    // Two statements fix the order of the two draws, which a single expression would leave to the
    // compiler. A difference of 64 turns the shot by 1/256 of a circle.
    jitter -= P_Random();
    angle += static_cast<angle_t>(jitter * (1 << 18));
  }
  P_FireHitscan(mo, angle, MISSILERANGE, damage, bulletslope);
}
