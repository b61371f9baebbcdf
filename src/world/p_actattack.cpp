// The attack actions (melee, bullets, combined and the annihilator's rockets),
// deaths, countdowns and the explosions of barrels, drones and mines.
#include "world/p_actattack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actmissile.h"
#include "world/p_actparams.h"
#include "world/p_aim.h"
#include "world/p_commonsounds.h"
#include "world/p_enemy.h"
#include "world/p_hitscan.h"
#include "world/p_interaction.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjvalues.h"
#include "world/p_player.h"
#include "world/p_radius.h"
#include "world/p_spawneffects.h"
#include "world/p_spawnmissile.h"
#include "world/tz_helpers.h"

namespace {

constexpr fixed_t ATTACKRANGE = 2048 * FRACUNIT;
constexpr int32_t KILLDAMAGE = 10000;
constexpr int32_t DRONEEXPLOSIONS = 6;
// A full turn of 2^32 divided by 360, rounded down; 360 of these fall 256 short of a full turn.
constexpr angle_t ONEDEGREE = 11930464;
// A count from a definition is never trusted to be small.
constexpr int32_t MAXBULLETS = 1024;

// The turn of one step of a spread's draw: a 256th of the spread as a binary
// angle. Beyond a full turn the angle wraps; what is no number turns nothing.
int32_t SpreadStep(float degrees) {
  // The limit also keeps the product below within 64 bits.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6f) return 0;
  // A spread of 5.625 degrees gives 67108860, and shifted by 8 a step of 262143. Callers multiply
  // the step by -128 to 127, so the parameter is the full width of the spread, about half to
  // either side.
  return M_Low32(static_cast<int64_t>(static_cast<double>(degrees) * ONEDEGREE)) >> 8;
}

// The damage of a melee blow: a bound pair drawn between, else the type's.
int32_t MeleeDamage(mobj_t* actor) {
  // A single entry serves as both ends and gives a constant blow. A pair in the wrong order is
  // swapped, and a pair of zeros falls back to the type's damage.
  TCustomParamList* p = P_StateParams(actor);
  if (p == nullptr || p->Count() == 0) return mobjinfo[actor->type].MeleeDamage;
  int32_t low = p->IntVal(0);
  int32_t high = p->Count() > 1 ? p->IntVal(1) : low;
  if (low > high) std::swap(low, high);
  if (low == 0 && high == 0) return mobjinfo[actor->type].MeleeDamage;
  // The bounds count as possible results: 3 and 8 take the draw modulo 6 and add 3. The width is
  // computed in 64 bits because high - low + 1 can exceed 32.
  return M_Low32(low + P_ExtRandom() % (int64_t{high} - low + 1));
}

// Returns null when nothing was spawned, so callers test the result before they give it momentum.
mobj_t* BigExplosion(mobj_t* actor) {
  mobj_t* mo = TZ_SpawnBigExplosion(actor->x, actor->y, actor->z);
  if (mo) P_StartBigExplosion(mo);
  return mo;
}

}  // namespace

void P_StartBigExplosion(mobj_t* mo) {
  mo->flags3_ex |= MF3_EX_NOSOUND;
  // A state without a positive duration keeps its tics: there is nothing to draw from.
  if (mo->tics <= 0) return;
  mo->tics = P_Random() % mo->tics;
  if (mo->tics == 0) mo->tics = 1;
}

void A_MeleeAttack(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->target == nullptr) return;
  // A state without parameters passes on to the type's damage; the count is checked just when a
  // list exists.
  if (P_StateParams(actor) && !P_CheckStateParams(actor, 2, PARAMS_ATMOST)) return;
  P_FaceTarget(actor);
  // The actor has turned to its target by now, even when the blow is out of reach.
  if (!P_CheckMeleeRange(actor)) return;
  P_MeleeSound(actor);
  P_DamageMobj(actor->target, actor, actor, MeleeDamage(actor));
}

// Does one or the other: a melee blow in reach, else the type's missile. The blow takes the type's
// damage directly and ignores state parameters, unlike A_MeleeAttack.
void A_ComboAttack(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->target == nullptr) return;
  P_FaceTarget(actor);
  if (P_CheckMeleeRange(actor)) {
    P_MeleeSound(actor);
    P_DamageMobj(actor->target, actor, actor, mobjinfo[actor->type].MeleeDamage);
    return;
  }
  const int32_t type = mobjinfo[actor->type].MissileType;
  if (type > 0) P_FireMissileAttack(actor, type);
}

void A_BulletAttack(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->target == nullptr) return;
  P_FaceTarget(actor);
  // Aimed once, after the turn to the target, since it uses the new angle; all bullets of the
  // burst share this slope and differ in angle alone.
  const fixed_t slope = P_AimAlongLine(actor, actor->angle, ATTACKRANGE);
  P_AttackSound(actor);
  TCustomParamList* p = P_StateParams(actor);
  // A lone parameter is the bullet count; with none or several, the object's damage value is the
  // count. Zero or less fires nothing, though the sound has played.
  const int32_t count = std::min(p && p->Count() == 1 ? p->IntVal(0) : MObj_GetDamage(actor), MAXBULLETS);
  for (int32_t i = 0; i < count; i++) {
    // Two statements fix the order of the draws, which a single a - b expression would leave open.
    // The difference runs from -255 to 255 in steps of 2^20, so a bullet strays up to about 22.4
    // degrees.
    const int32_t a = P_Random();
    const int32_t b = P_Random();
    const angle_t angle = actor->angle + static_cast<angle_t>((a - b) * (1 << 20));
    // Gives 3, 6, 9, 12 or 15.
    const int32_t damage = (P_Random() % 5) * 3 + 3;
    P_FireHitscan(actor, angle, ATTACKRANGE, damage, slope);
  }
}

void A_CustomBulletAttack(mobj_t* actor, player_t*, pspdef_t*) {
  // The check has to come first, as the list is used below without a null test. Its entries are
  // spread in degrees, bullet count, damage per bullet and an optional range, where zero or less
  // means ATTACKRANGE.
  if (!P_CheckStateParams(actor, -1) || actor->target == nullptr) return;
  TCustomParamList* p = P_StateParams(actor);
  const fixed_t range = p->FixedVal(3) > 0 ? p->FixedVal(3) : ATTACKRANGE;
  P_FaceTarget(actor);
  const fixed_t slope = P_AimAlongLine(actor, actor->angle, range);
  P_AttackSound(actor);
  const int32_t spread = SpreadStep(p->FloatVal(0));
  const int32_t count = std::min(p->IntVal(1), MAXBULLETS);
  const int32_t damage = p->IntVal(2);
  for (int32_t i = 0; i < count; i++) {
    // Masking and subtracting gives -128 to 127. A negative product becomes a large unsigned
    // angle, and the wrapping subtraction turns it the right way.
    const angle_t angle = actor->angle - static_cast<angle_t>(spread * ((P_ExtRandom() & 255) - 128));
    P_FireHitscan(actor, angle, range, damage, slope);
  }
}

void A_AnnihilatorAttack(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->target == nullptr) return;
  P_FaceTarget(actor);
  // One rocket turns to each side by its own draw of 2 to 6 degrees. The draw happens even if the
  // spawn fails, so the number of draws stays the same.
  for (int32_t side : {-1, 1}) {
    mobj_t* mo = P_SpawnMissile(actor, actor->target, MT_ROCKET);
    const int32_t degrees = P_ExtRandom() % 5 + 2;
    if (mo) P_TurnMissile(mo, static_cast<angle_t>(side * degrees) * ONEDEGREE);
  }
}

void A_Die(mobj_t* actor, player_t*, pspdef_t*) {
  // Both protections are cleared first so that they cannot hold back the killing damage.
  actor->flags_ex &= ~MF_EX_INVULNERABLE;
  actor->flags2_ex &= ~MF2_EX_NODAMAGE;
  P_DamageMobj(actor, nullptr, nullptr, KILLDAMAGE);
}

void A_Countdown(mobj_t* actor, player_t*, pspdef_t*) {
  // Starting from a reactiontime of 8, seven calls just count down and the eighth explodes.
  if (--actor->reactiontime > 0) return;
  P_ExplodeMissile(actor);
  actor->flags &= ~MF_SKULLFLY;
}

void A_CheckPlayerAndExplode(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  const fixed_t reach = P_StateParams(actor)->FixedVal(0);
  const mobj_t* nearest = nullptr;
  fixed_t best = 0;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    const mobj_t* mo = players[i].mo;
    if (!playeringame[i] || mo == nullptr || mo->health < 0) continue;
    const fixed_t dist = P_AproxDistance(mo->x - actor->x, mo->y - actor->y);
    if (nearest == nullptr || dist < best) {
      nearest = mo;
      best = dist;
    }
  }
  // Nearest is decided by horizontal distance; that one player's height is then held against the
  // same reach. The difference in height is taken in 64 bits, so distant heights cannot overflow.
  if (nearest && best <= reach && std::abs(int64_t{nearest->z} - actor->z) <= reach) P_ExplodeMissile(actor);
}

void A_PlayerHurtExplode(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 2, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  P_DamageInRadiusPlayers(actor, actor->target, p->IntVal(0), p->IntVal(1));
  if (actor->z <= actor->floorz) P_HitFloor(actor);
}

void A_IdleExplode(mobj_t* actor, player_t*, pspdef_t*) {
  TCustomParamList* p = P_StateParams(actor);
  actor->flags3_ex |= MF3_EX_IDLEEXPLODE;
  // Without a parameter the distance is one map unit.
  actor->idledistance = p && p->Count() > 0 ? p->FixedVal(0) : FRACUNIT;
}

void A_NoIdleExplode(mobj_t* actor, player_t*, pspdef_t*) { actor->flags3_ex &= ~MF3_EX_IDLEEXPLODE; }

void A_BarrelExplosion(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_LocalRuleOn(g_bigbarrelexplosion) || actor->deltaz < 0) return;
  if (mobj_t* mo = BigExplosion(actor)) mo->momz = -FRACUNIT;
  // The explosion itself was made soundless, so a separate source plays the noise.
  TZ_SpawnSoundSource(actor->x, actor->y, "tarno/SndExplode");
}

void A_DroneExplosion(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_LocalRuleOn(g_bigdroneexplosion)) return;
  for (int32_t i = 0; i < DRONEEXPLOSIONS; i++) {
    mobj_t* mo = BigExplosion(actor);
    if (mo == nullptr) continue;
    // A draw of 0 gives 2 units per tic and 255 gives about -1.98, so the explosions drift apart
    // in both directions.
    mo->momx = 2 * FRACUNIT - P_Random() * 1024;
    mo->momy = 2 * FRACUNIT - P_Random() * 1024;
  }
  TZ_SpawnSoundSource(actor->x, actor->y, "tarno/SndExplode");
}

void A_NoiseAlert(mobj_t* actor, player_t*, pspdef_t*) {
  // Targets that are not players raise no alert.
  if (actor->target && actor->target->player) P_NoiseAlert(actor->target, actor);
}
