// The weapon actions: the layers' own (ready, refire, raise, lower, flash)
// and the inherited weapons, each run with the player and its layer.
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "sound/s_sound.h"
#include "world/p_ticker.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_aim.h"
#include "world/p_hitscan.h"
#include "world/p_interaction.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_pspr.h"
#include "world/p_spawnmissile.h"
#include "Base/r_angles.h"
#include "world/tz_weapons.h"

namespace {

constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
constexpr fixed_t MISSILERANGE = 2048 * FRACUNIT;
constexpr fixed_t AUTOAIMRANGE = 1024 * FRACUNIT;
// 4.5 degrees, slightly more than SAWSNAP's 4.3; A_Saw relies on that difference.
constexpr angle_t SAWTURN = ANG90 / 20;
constexpr angle_t SAWSNAP = ANG90 / 21;
// 42.75 degrees, with steps of 2.25: the 40 rays run from 42.75 degrees on one side to 45 on the
// other.
constexpr angle_t BFGSPRAYSTART = 510027367;
constexpr angle_t BFGSPRAYSTEP = 26843545;

void Sound(mobj_t* mo, const char* name) {
  if (!(mo->flags3_ex & MF3_EX_NOSOUND)) S_StartSoundName(mo, name, false);
}

void UseAmmo(player_t* player, int32_t amount) {
  // Weapons without an ammo kind get a null pointer and spend nothing. The count is not checked
  // here, so callers depend on the test made before the attack began.
  if (int32_t* ammo = P_AmmoInHand(player)) *ammo -= amount;
}

angle_t Jitter(int32_t shift) {
  // The draws are subtracted, so small deviations are likelier than large ones and neither side is
  // favoured. Each extra unit of shift doubles the spread.
  int32_t jitter = P_Random();
  jitter -= P_Random();
  return static_cast<angle_t>(jitter * (1 << shift));
}

void SetFlash(player_t* player, int32_t offset) {
  // The offset picks a state counted from the weapon's first flash state, so those states must lie
  // next to each other in the table.
  P_SetPsprite(player, ps_flash, weaponinfo[player->readyweapon].firingstate + offset);
}

// The start every hitscan gun shares: its sound, the shooting frame, the
// ammunition, the flash and the aim.
void StartGunShot(player_t* player, const char* sound, int32_t ammo) {
  mobj_t* mo = player->mo;
  Sound(mo, sound);
  P_SetMobjState(mo, S_PLAY_ATK2);
  UseAmmo(player, ammo);
  SetFlash(player, 0);
  // The aim is taken once per shot, so all pellets start from the same slope.
  P_HitscanSlope(mo);
}

// The weapon the player changes to, or the one in hand when none is pending.
void BringUpPending(player_t* player) {
  // This must come first, because P_RaiseNewWeapon resets pendingweapon.
  if (player->pendingweapon != wp_nochange) player->readyweapon = player->pendingweapon;
  P_RaiseNewWeapon(player);
}

}  // namespace

void A_WeaponReady(mobj_t* mo, player_t* player, pspdef_t* psp) {
  if (!player) return;
  // Brings the body out of its attack pose once the weapon is ready again.
  if (mo->state == S_PLAY_ATK1 || mo->state == S_PLAY_ATK2) P_SetMobjState(mo, S_PLAY);
  if (player->pendingweapon != wp_nochange || player->health <= 0) {
    P_SetPsprite(player, ps_weapon, weaponinfo[player->readyweapon].selectstate);
    return;
  }
  if (player->cmd.buttons & BT_ATTACK) {
    // These two fire once per press: while the button stays down, attackdown blocks them until a
    // tic without it clears the flag. Other weapons go on firing.
    const bool needspress = player->readyweapon == wp_nuke || player->readyweapon == wp_gravitywave;
    if (!player->attackdown || !needspress) {
      player->attackdown = 1;
      P_FireWeaponInHand(player);
      return;
    }
  } else {
    player->attackdown = 0;
  }
  // The sideways swing takes 64 tics.
  const int32_t across = (leveltime * 128) & FINEMASK;
  // This runs through half a circle in 32 tics, where the sine is never negative, so the weapon
  // dips below its top position and never rises above it. At leveltime 16 with a bob of 16, sy is
  // 32 + 16 = 48.
  const int32_t down = (leveltime & 31) * 128;
  psp->sx = FRACUNIT + FixedMul(player->bob, FineCosineTable[across]);
  psp->sy = WEAPONTOP + FixedMul(player->bob, FineSineTable[down]);
}

void A_ReFire(mobj_t*, player_t* player, pspdef_t*) {
  if (!player) return;
  if ((player->cmd.buttons & BT_ATTACK) && player->pendingweapon == wp_nochange && player->health > 0) {
    // Counts shots of one held attack; the pistol and A_FireCGun are accurate only while it is 0.
    player->refire++;
    P_FireWeaponInHand(player);
  } else {
    player->refire = 0;
    // Letting go also checks the ammunition, so an empty weapon starts to go down without another
    // trigger pull.
    P_EnsureAmmo(player);
  }
}

void A_CheckReload(mobj_t*, player_t* player, pspdef_t*) {
  if (player) P_EnsureAmmo(player);
}

void A_Lower(mobj_t*, player_t* player, pspdef_t* psp) {
  if (!player) return;
  // From WEAPONTOP to WEAPONBOTTOM is 96 units, so 8 calls.
  psp->sy += LOWERSPEED;
  if (psp->sy < WEAPONBOTTOM) return;
  // A dead player's weapon is held at the bottom and no new one comes up. With health gone but the
  // state not yet PST_DEAD, the layer is switched off instead.
  if (player->playerstate == PST_DEAD) {
    psp->sy = WEAPONBOTTOM;
    return;
  }
  if (player->health <= 0) {
    P_SetPsprite(player, ps_weapon, 0);
    return;
  }
  BringUpPending(player);
}

void A_Raise(mobj_t*, player_t* player, pspdef_t* psp) {
  if (!player) return;
  psp->sy -= RAISESPEED;
  if (psp->sy > WEAPONTOP) return;
  psp->sy = WEAPONTOP;
  // Hands over to the ready state, whose name comes from the bobbing.
  P_SetPsprite(player, ps_weapon, weaponinfo[player->readyweapon].bobbingstate);
}

void A_GunFlash(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  P_SetMobjState(mo, S_PLAY_ATK2);
  SetFlash(player, 0);
}

void A_RaiseTarnoWeapon(mobj_t*, player_t* player, pspdef_t*) {
  // The same end as A_Raise but in one step, without the climb from the bottom.
  if (player) P_SetPsprite(player, ps_weapon, weaponinfo[player->readyweapon].bobbingstate);
}

void A_LowerTarnoWeapon(mobj_t*, player_t* player, pspdef_t*) {
  // Follows the rules of A_Lower without the slide: a dead player's layer is left as it is.
  if (!player || player->playerstate == PST_DEAD) return;
  if (player->health > 0) BringUpPending(player);
  else P_SetPsprite(player, ps_weapon, 0);
}

void A_Punch(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  // 2 to 20 in even steps, up to 200 with strength.
  int32_t damage = (P_Random() % 10 + 1) * 2;
  if (player->powers[pw_strength]) damage *= 10;
  const angle_t angle = mo->angle + Jitter(18);
  const fixed_t slope = P_AimAlongLine(mo, angle, MELEERANGE);
  // Held in a local because AimLineTarget is shared and any later aiming replaces it.
  mobj_t* target = AimLineTarget;
  P_FireHitscan(mo, angle, MELEERANGE, damage, slope);
  if (!target) return;
  Sound(mo, "punch");
  mo->angle = R_PointToAngle2(mo->x, mo->y, target->x, target->y);
}

void A_Saw(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  const int32_t damage = (P_Random() % 10 + 1) * 2;
  const angle_t angle = mo->angle + Jitter(18);
  // One raw unit past melee range, so the puff lands on the wall.
  const fixed_t range = MELEERANGE + 1;
  const fixed_t slope = P_AimAlongLine(mo, angle, range);
  mobj_t* target = AimLineTarget;
  P_FireHitscan(mo, angle, range, damage, slope);
  if (!target) {
    Sound(mo, "sawful");
    return;
  }
  Sound(mo, "sawhit");
  const angle_t toward = R_PointToAngle2(mo->x, mo->y, target->x, target->y);
  const angle_t delta = toward - mo->angle;
  if (delta > ANG180) {
    // Beyond 4.5 degrees the saw snaps to 4.3 degrees short of the target; within that it turns a
    // full 4.5. A target 10 degrees off is thus first 4.3 off and then passed by 0.2, which makes
    // the view rock around it.
    if (static_cast<int32_t>(delta) < -static_cast<int32_t>(SAWTURN)) mo->angle = toward + SAWSNAP;
    else mo->angle -= SAWTURN;
  } else {
    if (delta > SAWTURN) mo->angle = toward - SAWSNAP;
    else mo->angle += SAWTURN;
  }
  mo->flags |= MF_JUSTATTACKED;
}

void A_FireMissile(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  UseAmmo(player, 1);
  P_SpawnPlayerMissile(mo, MT_ROCKET);
}

void A_FireBFG(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  UseAmmo(player, p_bfgcells);
  P_SpawnPlayerMissile(mo, MT_BFG);
}

void A_FirePlasma(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  UseAmmo(player, 1);
  // Picks one of two neighbouring flash states at random. The draw comes before the missile is
  // spawned, and moving it would change the order in which random numbers are used.
  SetFlash(player, P_Random() & 1);
  P_SpawnPlayerMissile(mo, MT_PLASMA);
}

void A_FirePistol(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  StartGunShot(player, "pistol", 1);
  P_FireBullet(mo, player->refire == 0);
}

void A_FireShotgun(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  StartGunShot(player, "shotgn", 1);
  for (int32_t i = 0; i < 7; i++) P_FireBullet(mo, false);
}

void A_FireShotgun2(mobj_t* mo, player_t* player, pspdef_t*) {
  if (!player) return;
  StartGunShot(player, "dshtgn", 2);
  for (int32_t i = 0; i < 20; i++) {
    const int32_t damage = 5 * (P_Random() % 3 + 1);
    const angle_t angle = mo->angle + Jitter(19);
    // The slope varies per pellet too: a difference of 64 adds 2048, or 1 in 32. The angle is
    // drawn first.
    const fixed_t slope = bulletslope + static_cast<fixed_t>(Jitter(5));
    P_FireHitscan(mo, angle, MISSILERANGE, damage, slope);
  }
}

void A_FireCGun(mobj_t* mo, player_t* player, pspdef_t* psp) {
  if (!player) return;
  Sound(mo, "pistol");
  const int32_t* ammo = P_AmmoInHand(player);
  // The sound has already played by now, so an empty gun still makes its noise.
  if (ammo && *ammo <= 0) return;
  P_SetMobjState(mo, S_PLAY_ATK2);
  UseAmmo(player, 1);
  // The flash follows the firing frame: the state after S_CHAIN1 gives offset 1. The action must
  // therefore belong to states from S_CHAIN1 on.
  SetFlash(player, static_cast<int32_t>(psp->state - &states[S_CHAIN1]));
  P_HitscanSlope(mo);
  P_FireBullet(mo, player->refire == 0);
}

void A_Light0(mobj_t*, player_t* player, pspdef_t*) {
  if (player) player->extralight = 0;
}
void A_Light1(mobj_t*, player_t* player, pspdef_t*) {
  if (player) player->extralight = 1;
}
void A_Light2(mobj_t*, player_t* player, pspdef_t*) {
  if (player) player->extralight = 2;
}

void A_BFGsound(mobj_t* mo, player_t*, pspdef_t*) { Sound(mo, "bfg"); }

void A_BFGSpray(mobj_t* mo, player_t*, pspdef_t*) {
  mobj_t* shooter = mo->target;
  if (!shooter) return;
  for (int32_t i = 0; i < 40; i++) {
    // Rays leave from the shooter's place, not the ball's, but fan out around the ball's
    // direction.
    const angle_t angle = mo->angle - BFGSPRAYSTART + static_cast<angle_t>(i) * BFGSPRAYSTEP;
    P_AimAlongLine(shooter, angle, AUTOAIMRANGE);
    mobj_t* target = AimLineTarget;
    if (!target) continue;
    P_SpawnMobj(target->x, target->y, target->z + target->height / 4, nullptr, MT_EXTRABFG);
    int32_t damage = 0;
    // Between 15 and 120 for each ray, and a target met by several rays is hurt by each.
    for (int32_t j = 0; j < 15; j++) damage += (P_Random() & 7) + 1;
    P_DamageMobj(target, shooter, shooter, damage);
  }
}
