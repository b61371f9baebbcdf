// The inherited monster actions: hitscans, blows and missiles, the seeking
// rocket, the arch-vile's fire, the death cries and the explosion.
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_enums.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_aim.h"
#include "world/p_commonsounds.h"
#include "world/p_enemy.h"
#include "world/p_hitscan.h"
#include "world/p_interaction.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_radius.h"
#include "world/p_sight.h"
#include "world/p_spawneffects.h"
#include "world/p_spawnmissile.h"
#include "world/p_ticker.h"

namespace {

constexpr fixed_t U = FRACUNIT;
constexpr fixed_t ATTACKRANGE = 2048 * U;
// An eighth of a right angle, 11.25 degrees; the fireball volleys below use half, one or two of
// these.
constexpr angle_t FATSPREAD = ANG90 / 8;
// About 16.9 degrees, the most that A_Tracer turns a rocket in one correction.
constexpr angle_t TRACEANGLE = 0xC000000;
constexpr fixed_t SKULLSPEED = 20 * U;
constexpr fixed_t FIREDISTANCE = 24 * U;
constexpr int32_t DEFAULTREFIRECHANCE = 40;

void Noise(mobj_t* actor, int32_t sound) {
  if (!(actor->flags3_ex & MF3_EX_NOSOUND)) P_SoundNum(actor, sound);
}

// Turns to the target; false without one.
bool Face(mobj_t* actor) {
  if (!actor->target) return false;
  P_FaceTarget(actor);
  return true;
}

// One bullet of the hitscan troops along the slope, spread by two draws.
void Bullet(mobj_t* actor, fixed_t slope) {
  // The draws go into named variables because two calls inside one subtraction could run in either
  // order, which would change the side a bullet strays to. Each draw is 0 to 255, so the
  // difference peaks at zero and the spread reaches about 22.4 degrees to either side.
  const int32_t a = P_Random();
  const int32_t b = P_Random();
  const angle_t angle = actor->angle + static_cast<angle_t>((a - b) * (1 << 20));
  // Damage is 3, 6, 9, 12 or 15.
  const int32_t damage = (P_Random() % 5 + 1) * 3;
  P_FireHitscan(actor, angle, ATTACKRANGE, damage, slope);
}

// Faces first, since the aim is taken along the actor's new angle. The slope is found once and
// shared, so several bullets differ sideways and in damage but not in height.
void Hitscans(mobj_t* actor, int32_t sound, int32_t count) {
  if (!Face(actor)) return;
  const fixed_t slope = P_AimAlongLine(actor, actor->angle, ATTACKRANGE);
  Noise(actor, sound);
  for (int32_t i = 0; i < count; i++) Bullet(actor, slope);
}

// A blow when the target is within reach: the sound (0 none) and the damage
// of `sides` sides times the factor; true when struck.
bool Blow(mobj_t* actor, int32_t sound, int32_t sides, int32_t factor) {
  if (!P_CheckMeleeRange(actor)) return false;
  if (sound) Noise(actor, sound);
  // The draw happens only after a hit is certain, so a miss leaves the random sequence alone. With
  // 8 sides and factor 3 the damage runs from 3 to 24 in steps of 3.
  const int32_t damage = (P_Random() % sides + 1) * factor;
  P_DamageMobj(actor->target, actor, actor, damage);
  return true;
}

void Missile(mobj_t* actor, int32_t type) {
  if (Face(actor)) P_SpawnMissile(actor, actor->target, type);
}

// A blow in reach, else the missile.
void BlowOrMissile(mobj_t* actor, int32_t sound, int32_t sides, int32_t factor, int32_t type, bool face) {
  if (!actor->target) return;
  if (face) P_FaceTarget(actor);
  // Without `face` the actor keeps its present angle, but the target is still handed to the
  // missile spawner.
  if (!Blow(actor, sound, sides, factor)) P_SpawnMissile(actor, actor->target, type);
}

// The missile's direction turned by the angle, its speed kept.
void TurnMissile(mobj_t* mo, angle_t turn) {
  // Callers pass the result of P_SpawnMissile straight in, so a null missile must be accepted
  // here.
  if (!mo) return;
  mo->angle += turn;
  // Horizontal momentum is rebuilt from the type's speed and the new angle; momz stays as spawned,
  // so the turn does not alter the climb or fall.
  const fixed_t speed = mobjinfo[mo->type].Speed;
  const uint32_t fine = mo->angle >> ANGLETOFINESHIFT;
  mo->momx = FixedMulFloor(speed, FineCosineTable[fine]);
  mo->momy = FixedMulFloor(speed, FineSineTable[fine]);
}

// Two fireballs: the actor turned first, then each ball by its own turn.
void FatShots(mobj_t* actor, angle_t turnactor, angle_t turnfirst, angle_t turnsecond) {
  if (!Face(actor)) return;
  // The turn stays on the actor after the volley. The balls' own turns are added to whatever angle
  // the spawner gave them.
  actor->angle += turnactor;
  TurnMissile(P_SpawnMissile(actor, actor->target, MT_FATSHOT), turnfirst);
  TurnMissile(P_SpawnMissile(actor, actor->target, MT_FATSHOT), turnsecond);
}

// Seen and living: the refire goes on.
bool KeepsFiring(mobj_t* actor) {
  // The order matters: the null test guards the health read, and the sight check runs only for a
  // living target.
  return actor->target && actor->target->health > 0 && P_CheckSight(actor, actor->target);
}

// The missile's tracer (the monster's target, the fire's victim) moves with
// the fire while the arch-vile sees it.
void PlaceFire(mobj_t* fire) {
  const mobj_t* dest = fire->tracer;
  // Out of sight the fire stays where it last stood, so breaking the line of sight leaves it
  // behind.
  if (!dest || !P_CheckSight(fire->target, dest)) return;
  const uint32_t fine = dest->angle >> ANGLETOFINESHIFT;
  // The map links depend on the position, so the fire is taken out before x and y change and put
  // back afterwards. It lands 24 units in front of the victim, along the victim's own facing.
  P_UnlinkMobjFromMap(fire);
  fire->x = M_AddWrap(dest->x, FixedMulFloor(FIREDISTANCE, FineCosineTable[fine]));
  fire->y = M_AddWrap(dest->y, FixedMulFloor(FIREDISTANCE, FineSineTable[fine]));
  fire->z = dest->z;
  P_LinkMobjToMap(fire);
}

}  // namespace

void P_SkullFly(mobj_t* actor) {
  mobj_t* dest = actor->target;
  if (!dest) return;
  actor->flags |= MF_SKULLFLY;
  P_AttackSound(actor);
  P_FaceTarget(actor);
  // The flight follows the angle P_FaceTarget left, so any unsteadiness in facing also sends the
  // charge astray.
  const uint32_t fine = actor->angle >> ANGLETOFINESHIFT;
  actor->momx = FixedMulFloor(SKULLSPEED, FineCosineTable[fine]);
  actor->momy = FixedMulFloor(SKULLSPEED, FineSineTable[fine]);
  // Distance over speed gives the tics to arrival, at least 1 so that the division below is valid
  // at close range. For example, 640 units at 20 per tic is 32 tics.
  int32_t steps = P_AproxDistance(dest->x - actor->x, dest->y - actor->y) / SKULLSPEED;
  if (steps < 1) steps = 1;
  // Aims at the middle of the target's height. A target at z 0 and 56 tall, charged from z 100
  // over 32 tics, gives (28 - 100) / 32, or -2.25 units per tic. The sum is 64 bits wide so that
  // it cannot overflow before the division.
  actor->momz = M_Low32((int64_t{dest->z} + (dest->height >> 1) - actor->z) / steps);
}

void A_PosAttack(mobj_t* actor, player_t*, pspdef_t*) { Hitscans(actor, 1, 1); }
void A_SPosAttack(mobj_t* actor, player_t*, pspdef_t*) { Hitscans(actor, 2, 3); }
void A_CPosAttack(mobj_t* actor, player_t*, pspdef_t*) { Hitscans(actor, 2, 1); }

void A_CPosRefire(mobj_t* actor, player_t*, pspdef_t*) {
  TCustomParamList* p = P_StateParams(actor);
  // The state's first parameter replaces the default. A chance of 40 in 256, about 16 percent,
  // carries on firing without looking at the target at all.
  const int32_t chance = p && p->Count() > 0 ? p->IntVal(0) : DEFAULTREFIRECHANCE;
  P_FaceTarget(actor);
  if (P_Random() < chance || KeepsFiring(actor)) return;
  // A dead target is dropped before the return to the see state; one merely out of sight is kept.
  if (actor->target && actor->target->health <= 0) actor->target = nullptr;
  P_SetMobjState(actor, mobjinfo[actor->type].SeeState);
}

void A_SpidRefire(mobj_t* actor, player_t*, pspdef_t*) {
  P_FaceTarget(actor);
  // Here the blind chance is 10 in 256, about 4 percent, and a dead target is not cleared.
  if (P_Random() < 10 || KeepsFiring(actor)) return;
  P_SetMobjState(actor, mobjinfo[actor->type].SeeState);
}

void A_BspiAttack(mobj_t* actor, player_t*, pspdef_t*) { Missile(actor, MT_ARACHPLAZ); }
void A_CyberAttack(mobj_t* actor, player_t*, pspdef_t*) { Missile(actor, MT_ROCKET); }
// Damage in reach is 3 to 24 for this one, 10 to 60 for the next and 10 to 80 for the third, which
// does not turn to its target first.
void A_TroopAttack(mobj_t* actor, player_t*, pspdef_t*) { BlowOrMissile(actor, 55, 8, 3, MT_TROOPSHOT, true); }
void A_HeadAttack(mobj_t* actor, player_t*, pspdef_t*) { BlowOrMissile(actor, 0, 6, 10, MT_HEADSHOT, true); }
void A_BruisAttack(mobj_t* actor, player_t*, pspdef_t*) { BlowOrMissile(actor, 55, 8, 10, MT_BRUISERSHOT, false); }

void A_SargAttack(mobj_t* actor, player_t*, pspdef_t*) {
  // Out of reach nothing happens, as there is no missile to fall back on.
  if (Face(actor)) Blow(actor, 0, 10, 4);
}

void A_SkelFist(mobj_t* actor, player_t*, pspdef_t*) {
  if (Face(actor)) Blow(actor, 53, 10, 6);
}

void A_SkelWhoosh(mobj_t* actor, player_t*, pspdef_t*) {
  if (Face(actor)) Noise(actor, 56);
}

void A_FatRaise(mobj_t* actor, player_t*, pspdef_t*) {
  if (Face(actor)) Noise(actor, 99);
}

void A_SkelMissile(mobj_t* actor, player_t*, pspdef_t*) {
  if (!Face(actor)) return;
  // The actor is lifted only while the missile spawns, so the shot starts 16 units higher. The
  // height is restored before the null check, or a failed spawn would leave the actor raised.
  actor->z += 16 * U;
  mobj_t* mo = P_SpawnMissile(actor, actor->target, MT_TRACER);
  actor->z -= 16 * U;
  if (!mo) return;
  // Moves the missile one step along its path, relinking it around the change, before it gets the
  // target that A_Tracer will follow.
  P_UnlinkMobjFromMap(mo);
  mo->x = M_AddWrap(mo->x, mo->momx);
  mo->y = M_AddWrap(mo->y, mo->momy);
  P_LinkMobjToMap(mo);
  mo->tracer = actor->target;
}

// The three volleys turn the balls by 0 and +11.25 degrees, then 0 and -22.5, then -5.625 and
// +5.625. Negative turns are written as subtractions from 0 because angles are unsigned and wrap.
void A_FatAttack1(mobj_t* actor, player_t*, pspdef_t*) { FatShots(actor, FATSPREAD, 0, FATSPREAD); }
void A_FatAttack2(mobj_t* actor, player_t*, pspdef_t*) { FatShots(actor, 0 - FATSPREAD, 0, 0 - 2 * FATSPREAD); }
void A_FatAttack3(mobj_t* actor, player_t*, pspdef_t*) { FatShots(actor, 0, 0 - FATSPREAD / 2, FATSPREAD / 2); }

void A_SkullAttack(mobj_t* actor, player_t*, pspdef_t*) { P_SkullFly(actor); }

void A_Tracer(mobj_t* actor, player_t*, pspdef_t*) {
  // Acts only when the level time is a multiple of four; calls on other tics leave no trail and do
  // not steer.
  if (leveltime & 3) return;
  P_SpawnPuff(actor->x, actor->y, actor->z);
  if (gameepisode == 0) {
    mobj_t* smoke = P_SpawnMobj(actor->x - actor->momx, actor->y - actor->momy, actor->z, nullptr, MT_SMOKE);
    if (smoke) {
      smoke->momz = U;
      // Up to 3 tics are taken off so that the puffs do not fade in step; the floor of 1 keeps the
      // count from reaching zero or below.
      smoke->tics -= P_Random() & 3;
      if (smoke->tics < 1) smoke->tics = 1;
    }
  }
  const mobj_t* dest = actor->tracer;
  // With the target gone or dead the rocket flies straight on, still trailing.
  if (!dest || dest->health <= 0) return;
  const angle_t exact = R_PointToAngle2(actor->x, actor->y, dest->x, dest->y);
  if (exact != actor->angle) {
    // The unsigned difference tells the side: above 180 degrees the target lies clockwise. If the
    // sign flips after the turn, it went too far and snaps to the exact angle. From 90 degrees
    // toward 80 the difference is 350; the turn gives 73.1, the difference becomes 6.9, and the
    // angle is set to 80.
    if (exact - actor->angle > ANG180) {
      actor->angle -= TRACEANGLE;
      if (exact - actor->angle < ANG180) actor->angle = exact;
    } else {
      actor->angle += TRACEANGLE;
      if (exact - actor->angle > ANG180) actor->angle = exact;
    }
  }
  const fixed_t speed = mobjinfo[actor->type].Speed;
  const uint32_t fine = actor->angle >> ANGLETOFINESHIFT;
  actor->momx = FixedMulFloor(speed, FineCosineTable[fine]);
  actor->momy = FixedMulFloor(speed, FineSineTable[fine]);
  int32_t steps = speed > 0 ? P_AproxDistance(dest->x - actor->x, dest->y - actor->y) / speed : 1;
  if (steps < 1) steps = 1;
  // The height aimed for is 40 units above the target's base. The slope is only compared with
  // momz, which moves by an eighth of a unit per correction, so the rocket climbs and dives
  // gradually.
  const int64_t slope = (int64_t{dest->z} + 40 * U - actor->z) / steps;
  actor->momz = M_AddWrap(actor->momz, slope < actor->momz ? -U / 8 : U / 8);
}

void A_VileStart(mobj_t* actor, player_t*, pspdef_t*) { Noise(actor, 54); }

void A_Fire(mobj_t* actor, player_t*, pspdef_t*) { PlaceFire(actor); }

void A_StartFire(mobj_t* actor, player_t*, pspdef_t*) {
  Noise(actor, 92);
  PlaceFire(actor);
}

void A_FireCrackle(mobj_t* actor, player_t*, pspdef_t*) {
  Noise(actor, 91);
  PlaceFire(actor);
}

void A_VileTarget(mobj_t* actor, player_t*, pspdef_t*) {
  if (!Face(actor)) return;
  mobj_t* target = actor->target;
  mobj_t* fire = P_SpawnMobj(target->x, target->y, target->z, nullptr, MT_FIRE);
  // Stored even when the spawn failed, so A_VileAttack cannot pick up the fire of an earlier
  // attack.
  actor->tracer = fire;
  if (!fire) return;
  // Both links must be set before PlaceFire, which checks sight from `target` to `tracer`.
  fire->target = actor;
  fire->tracer = target;
  PlaceFire(fire);
}

void A_VileAttack(mobj_t* actor, player_t*, pspdef_t*) {
  if (!Face(actor)) return;
  mobj_t* target = actor->target;
  if (!P_CheckSight(actor, target)) return;
  Noise(actor, 82);
  P_DamageMobj(target, actor, actor, 20);
  // A type without mass would divide by zero: it counts as the lightest.
  const int32_t mass = mobjinfo[target->type].Mass > 0 ? mobjinfo[target->type].Mass : 1;
  // Replaces the vertical momentum instead of adding to it: a mass of 100 is thrown up at 10 units
  // per tic.
  target->momz = 1000 * U / mass;
  mobj_t* fire = actor->tracer;
  if (!fire) return;
  const uint32_t fine = actor->angle >> ANGLETOFINESHIFT;
  P_UnlinkMobjFromMap(fire);
  // Subtracting along the attacker's angle puts the fire 24 units on the attacker's side of the
  // target, and the blast then starts from there.
  fire->x = M_AddWrap(target->x, -FixedMulFloor(FIREDISTANCE, FineCosineTable[fine]));
  fire->y = M_AddWrap(target->y, -FixedMulFloor(FIREDISTANCE, FineSineTable[fine]));
  P_LinkMobjToMap(fire);
  P_DamageInRadius(fire, actor, 70);
}

void A_Scream(mobj_t* actor, player_t*, pspdef_t*) {
  const bool everywhere = actor->type == MT_SPIDER || actor->type == MT_CYBORG || (actor->flags_ex & MF_EX_BOSS) ||
                          (actor->flags2_ex & MF2_EX_FULLVOLDEATH);
  // Death sounds 59 to 61 form one family and 62 to 63 another; a sound outside them is played as
  // it is.
  P_VariantSound(actor, mobjinfo[actor->type].DeathSound, 59, everywhere, MF_EX_RANDOMDEATHSOUND);
}

void A_XScream(mobj_t* actor, player_t*, pspdef_t*) { Noise(actor, 31); }
void A_Pain(mobj_t* actor, player_t* player, pspdef_t* psp) { A_PainSound(actor, player, psp); }
void A_PlayerScream(mobj_t* actor, player_t*, pspdef_t*) { Noise(actor, 57); }
void A_Fall(mobj_t* actor, player_t*, pspdef_t*) { actor->flags &= ~MF_SOLID; }
// The death cry and the fall in one state: what is left no longer blocks.
void A_ScreamAndUnblock(mobj_t* actor, player_t* player, pspdef_t* psp) {
  A_Scream(actor, player, psp);
  A_Fall(actor, player, psp);
}

void A_Explode(mobj_t* actor, player_t*, pspdef_t*) {
  TCustomParamList* p = P_StateParams(actor);
  // The type's own explosion values win over the state's parameters, and 128 is the fallback when
  // neither is given.
  if (actor->flags_ex & MF_EX_CUSTOMEXPLODE) {
    const mobjinfo_t& info = mobjinfo[actor->type];
    P_DamageInRadiusEx(actor, actor->target, info.ExplosionDamage, info.ExplosionRadius);
  } else if (p && p->Count() > 0) {
    P_DamageInRadiusEx(actor, actor->target, p->IntVal(0), p->IntVal(1));
  } else {
    P_DamageInRadius(actor, actor->target, 128);
  }
  if (actor->z <= actor->floorz) P_HitFloor(actor);
}

void A_Hoof(mobj_t* actor, player_t* player, pspdef_t* psp) {
  Noise(actor, 84);
  A_Chase(actor, player, psp);
}

void A_Metal(mobj_t* actor, player_t* player, pspdef_t* psp) {
  Noise(actor, 85);
  A_Chase(actor, player, psp);
}

void A_BabyMetal(mobj_t* actor, player_t* player, pspdef_t* psp) {
  Noise(actor, 79);
  A_Chase(actor, player, psp);
}

void A_OpenShotgun2(mobj_t*, player_t* player, pspdef_t*) {
  // The weapon actions sound from the player's body, not from the actor argument.
  if (player && player->mo) Noise(player->mo, 5);
}

void A_LoadShotgun2(mobj_t*, player_t* player, pspdef_t*) {
  if (player && player->mo) Noise(player->mo, 7);
}

void A_CloseShotgun2(mobj_t* actor, player_t* player, pspdef_t* psp) {
  if (player && player->mo) Noise(player->mo, 6);
  A_ReFire(actor, player, psp);
}
