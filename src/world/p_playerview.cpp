/*
 * Works out where the player's eyes are each tic, for the living and the dead. P_CalcViewHeight
 * takes the ship's height, adds the view height and bob, optionally blends with the previous view,
 * and clamps the result between floor and ceiling. P_DeadPlayerThink lowers the view height itself
 * before calling it, which is why the spring in SettleViewHeight is kept for living players. The
 * last two view heights are carried from tic to tic in viewz and oldviewz.
 */
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/p_pspr.h"
#include "world/p_ticker.h"
#include "world/r_geometry.h"

namespace {

constexpr fixed_t MINVIEWHEIGHT = 14 * FRACUNIT;
constexpr fixed_t VIEWFLOORGAP = 4 * FRACUNIT;
constexpr fixed_t SMOOTHFLOORGAP = 10 * FRACUNIT;
constexpr fixed_t DELTASTEP = FRACUNIT / 4;
constexpr fixed_t DEADVIEWHEIGHT = 6 * FRACUNIT;
constexpr int32_t DEADLOOKSTEP = 80;
constexpr int32_t DEADLOOK = 720;
constexpr angle_t ANG5 = ANG90 / 18;

bool OnGround(const mobj_t* mo) { return mo->z <= mo->floorz || (mo->flags2_ex & MF2_EX_ONMOBJ); }

// A living view springs back toward its normal height after a step or a
// landing pushed it down.
void SettleViewHeight(player_t* player) {
  player->viewheight += player->deltaviewheight;
  if (player->viewheight > VIEWHEIGHT) {
    player->viewheight = VIEWHEIGHT;
    player->deltaviewheight = 0;
  }
  if (player->viewheight < MINVIEWHEIGHT) {
    player->viewheight = MINVIEWHEIGHT;
    if (player->deltaviewheight <= 0) player->deltaviewheight = 1;
  }
  // A zero delta means the spring is at rest, so a delta that merely passes through zero on its
  // way up is nudged to 1 below; otherwise the view would stay stuck at its lowest point.
  if (player->deltaviewheight == 0) return;
  player->deltaviewheight += player->smoothcount > 0 ? player->smoothcount * DELTASTEP : DELTASTEP;
  if (player->deltaviewheight == 0) player->deltaviewheight = 1;
}

}  // namespace

void P_CalcViewHeight(player_t* player) {
  mobj_t* mo = player->mo;
  const fixed_t oldview = player->viewz;
  const int64_t speed2 = int64_t{FixedMul(mo->momx, mo->momx)} + FixedMul(mo->momy, mo->momy);
  // A quarter of the squared speed: 6 units a tic give a bob of 9, and from 8 units on it stays at
  // 16. The sum is 64-bit because two squares may not fit in 32.
  player->bob = speed2 / 4 > MAXBOB ? MAXBOB : static_cast<fixed_t>(speed2 / 4);

  if ((player->cheats & CF_NOMOMENTUM) || !OnGround(mo)) {
    // A flying ship hovers: no floor limit, no view-height change.
    player->viewz = mo->z + VIEWHEIGHT;
    // 64 tics make one full swing of up to 2 units. It is kept apart from viewz, so the clamps
    // below do not take it into account.
    player->hoverbob = 2 * FineSineTable[((leveltime & 63) * 128) & FINEMASK];
    if (player->viewz > mo->ceilingz - VIEWCEILINGGAP) player->viewz = mo->ceilingz - VIEWCEILINGGAP;
    player->oldviewz = oldview;
    return;
  }

  player->hoverbob = 0;
  const int32_t smooth = player->smoothcount;
  fixed_t walkbob = 0;
  if (mo->flags3_ex & MF3_EX_KURNBOB) {
    const fixed_t sine = FineSineTable[(leveltime * 409) & FINEMASK];
    walkbob = FixedMul(player->bob / 2, sine) / (smooth > 0 ? smooth + 1 : 1);
  }
  if (player->playerstate == PST_LIVE) SettleViewHeight(player);

  const fixed_t target = mo->z + player->viewheight + walkbob;
  if (smooth <= 0) {
    player->viewz = target;
  } else {
    // With smooth 3, an old view of 40 and a target of 48, the result is (120 + 48) / 4 = 42.
    fixed_t viewz = M_Low32((int64_t{smooth} * oldview + target) / (smooth + 1));
    // Smoothing never turns the view back the way it came.
    if (oldview > player->oldviewz && viewz < oldview) viewz = oldview;
    else if (oldview < player->oldviewz && viewz > oldview) viewz = oldview;
    if (viewz < mo->floorz + SMOOTHFLOORGAP) viewz = mo->floorz + SMOOTHFLOORGAP;
    player->viewz = viewz;
  }
  if (player->viewz > mo->ceilingz - VIEWCEILINGGAP) player->viewz = mo->ceilingz - VIEWCEILINGGAP;
  // The floor comes last and so wins where the gap is under 8 units and both limits cannot hold.
  if (player->viewz < mo->floorz + VIEWFLOORGAP) player->viewz = mo->floorz + VIEWFLOORGAP;
  player->oldviewz = oldview;
}

void P_DeadPlayerThink(player_t* player) {
  mobj_t* mo = player->mo;
  P_RunWeaponLayers(player);
  // From 28 the view takes 22 tics to sink to 6. The look rises only during that time, reaching
  // 720 from 0 in 9 tics.
  if (player->viewheight > DEADVIEWHEIGHT) {
    player->viewheight -= FRACUNIT;
    if (player->look < DEADLOOK) player->look = player->look + DEADLOOKSTEP > DEADLOOK ? DEADLOOK : player->look + DEADLOOKSTEP;
  }
  if (player->viewheight < DEADVIEWHEIGHT) player->viewheight = DEADVIEWHEIGHT;
  player->deltaviewheight = 0;
  P_CalcViewHeight(player);

  if (player->attacker && player->attacker != mo) {
    const angle_t toward = R_PointToAngle2(mo->x, mo->y, player->deathviewx, player->deathviewy);
    const angle_t delta = toward - mo->angle;
    // Angles are unsigned, so a small turn to the right shows up as a value just under a full
    // turn; the second test catches it. Damage fades only once the view has arrived.
    if (delta < ANG5 || delta > 0u - ANG5) {
      mo->angle = toward;
      if (player->damagecount > 0) player->damagecount--;
    } else if (delta < ANG180) {
      mo->angle += ANG5;
    } else {
      mo->angle -= ANG5;
    }
  } else if (player->damagecount > 0) {
    player->damagecount--;
  }
  if (player->cmd.buttons & BT_USE) player->playerstate = PST_REBORN;
}

void P_PlayerFaceMobj(player_t* player, const mobj_t* mo, int32_t tics) {
  // The position is copied and no pointer kept, so the object may move or vanish afterwards. While
  // facetotics is above 0, look and roll are also being centred.
  player->facetox = mo->x;
  player->facetoy = mo->y;
  player->facetotics = tics;
}
