// Looking and chasing: the wake-up of a standing monster, the chase step with
// its attacks, strafes and new directions, and the friend that follows a
// player.
#include "Base/m_config.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_enums.h"
#include "world/p_commonsounds.h"
#include "world/p_enemy.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sight.h"
#include "world/p_ticker.h"
#include "world/tz_trail.h"

namespace {

constexpr int16_t FOLLOWERTHING = 888;
constexpr fixed_t STRAFERANGE = 640 * FRACUNIT;
constexpr int32_t STRAFETICS = 3;
constexpr fixed_t FOLLOWFAR = 2048 * FRACUNIT;
constexpr fixed_t FOLLOWNEAR = 1024 * FRACUNIT;
// A full circle is 2^32 in angle_t, and 2^32 / 360 is 11930464.7, cut to a whole number.
constexpr angle_t ONEDEGREE = 11930464;

bool IsFriend(const mobj_t* mo) { return (mo->flags2_ex & MF2_EX_FRIEND) != 0; }

fixed_t DistanceTo(const mobj_t* a, const mobj_t* b) { return P_AproxDistance(b->x - a->x, b->y - a->y); }

// Speed is a plain factor on the table value, with no fixed-point shift afterwards, so it must be
// a whole number like mobjinfo's Speed. Taking it as 64 bits keeps the product from overflowing
// before it is cut to 32.
void SetMomentumAlong(mobj_t* mo, angle_t angle, int64_t speed) {
  const uint32_t fine = angle >> ANGLETOFINESHIFT;
  mo->momx = M_Low32(speed * FineCosineTable[fine]);
  mo->momy = M_Low32(speed * FineSineTable[fine]);
}

// A friend from the follower's map thing, done with its trail point: it
// takes the nearest player's trail, or now and then gives up and wanders.
// True when that was its whole step.
bool FollowerStep(mobj_t* actor) {
  if (actor->spawnpoint.type != FOLLOWERTHING || !IsFriend(actor) || leveltime <= actor->trailfollowtime) return false;
  const player_t* nearest = TZ_NearestPlayer(actor);
  if (nearest && TZ_ChaseByTrail(actor, nearest->mo)) return true;
  // About 24 calls in 256 go on to give up. The others return false, and the caller carries on
  // with its normal look or chase.
  if (P_Random() >= 24) return false;
  // With the target gone, the next chase step has to look for a new one.
  actor->target = nullptr;
  A_Wander(actor, nullptr, nullptr);
  return true;
}

// The 90-degree side the follower keeps to.
angle_t FollowerSide(const mobj_t* actor) { return (actor->randomvalue & 1) ? ANG90 : ANG270; }

// Measures the distance the actor will have after its momentum is applied. If that is shorter than
// before, the next follow step may come one tic later; if not, it waits 35 tics, a second of game
// time.
void NextFollowTime(mobj_t* actor, const mobj_t* target, fixed_t before) {
  const fixed_t after = P_AproxDistance(target->x - M_AddWrap(actor->x, actor->momx), target->y - M_AddWrap(actor->y, actor->momy));
  actor->trailsearchtime = leveltime + (after < before ? 1 : 35);
}

// Far from its player the follower flies to it, around an obstacle by its
// side; the height closes by a seeded step.
void HeadForPlayer(mobj_t* actor, const mobj_t* target, fixed_t dist) {
  const int64_t speed = mobjinfo[actor->type].Speed;
  const angle_t exact = R_PointToAngle2(actor->x, actor->y, target->x, target->y);
  actor->angle = exact;
  // Now and then the heading swerves by 0 to 3 degrees. The sign is drawn before the size, and
  // changing that order or the number of draws shifts what later P_Random calls return.
  if (P_Random() < 10) {
    const bool negative = P_Random() >= 128;
    const angle_t turn = (P_Random() & 3) * ONEDEGREE;
    actor->angle = negative ? exact - turn : exact + turn;
  }
  SetMomentumAlong(actor, actor->angle, speed);
  // If the first heading is blocked, the exact one is tried. If that fails too, the actor is
  // turned 90 degrees to its side with momentum that way, and this last heading is not tested
  // here.
  if (!P_TryMoveMobj(actor, M_AddWrap(actor->x, actor->momx), M_AddWrap(actor->y, actor->momy))) {
    actor->angle = exact;
    SetMomentumAlong(actor, exact, speed);
    if (!P_TryMoveMobj(actor, M_AddWrap(actor->x, actor->momx), M_AddWrap(actor->y, actor->momy))) {
      actor->angle = exact + FollowerSide(actor);
      SetMomentumAlong(actor, actor->angle, speed);
    }
  }
  const fixed_t dz = target->z - actor->z;
  // A draw of 0 gives 8192, an eighth of a unit per tic, and 128 gives 16384, a quarter. The draw
  // is made even at equal height, so the number of draws does not depend on it.
  const int32_t climb = P_SeededRandom() * 64 + 8192;
  actor->momz = dz > 0 ? climb : dz < 0 ? -climb : 0;
  NextFollowTime(actor, target, dist);
}

// Heads at a right angle to the line to the player, at an eighth of the type's speed, while each
// call takes a sixteenth off the climb. Unlike HeadForPlayer it tries no move and only sets
// momentum.
void CirclePlayer(mobj_t* actor, const mobj_t* target, fixed_t dist) {
  actor->angle = R_PointToAngle2(actor->x, actor->y, target->x, target->y) + FollowerSide(actor);
  const uint32_t fine = actor->angle >> ANGLETOFINESHIFT;
  const int64_t speed = mobjinfo[actor->type].Speed;
  actor->momx = M_Low32((speed * FineCosineTable[fine]) >> 3);
  actor->momy = M_Low32((speed * FineSineTable[fine]) >> 3);
  actor->momz = M_Low32(int64_t{actor->momz} * 15 / 16);
  NextFollowTime(actor, target, dist);
}

// A friend whose target is a player keeps near it; true when that was its
// step.
bool FollowPlayer(mobj_t* actor) {
  mobj_t* target = actor->target;
  // About 8 steps in 256 first look for another target, and finding one ends the step.
  if (P_Random() < 8 && P_LookForTargets(actor, true)) return true;
  const fixed_t dist = DistanceTo(actor, target);
  const bool timecome = leveltime >= actor->trailsearchtime;
  // Past 2048 units the friend flies straight to the player; between 1024 and 2048 it does so
  // about 10 times in 256 and circles otherwise. The random number is drawn only in that middle
  // band, even while the time has not come.
  if ((dist > FOLLOWFAR || (dist > FOLLOWNEAR && P_Random() < 10)) && timecome) {
    HeadForPlayer(actor, target, dist);
    return true;
  }
  if (dist > FOLLOWNEAR && timecome) {
    CirclePlayer(actor, target, dist);
    return true;
  }
  // Near enough or still waiting: P_DoChase goes on with ordinary walking.
  return false;
}

// The strafe of the fast chase: a short side step near the target.
void Strafe(mobj_t* actor) {
  // After a side step begins with 3, three calls only count down and the fourth clears the
  // momentum and may begin another.
  if (actor->fastchasetics > 0) {
    actor->fastchasetics--;
    return;
  }
  actor->fastchasetics = 0;
  // Clears all horizontal momentum, whether or not it came from a strafe.
  actor->momx = actor->momy = 0;
  const mobj_t* target = actor->target;
  if (DistanceTo(actor, target) >= STRAFERANGE || P_Random() >= 100) return;
  const angle_t toward = R_PointToAngle2(actor->x, actor->y, target->x, target->y);
  actor->angle = P_Random() < 128 ? toward + ANG90 : toward - ANG90;
  SetMomentumAlong(actor, actor->angle, 2 * int64_t{mobjinfo[actor->type].Speed});
  actor->fastchasetics = STRAFETICS;
}

}  // namespace

// One chase step. The tests run in a fixed order, and the first that acts ends the step: trail,
// lost target, pause after a shot, melee, missile, following, new target, then walking.
void P_DoChase(mobj_t* actor, bool fast) {
  if (actor->flags3_ex & MF3_EX_INACTIVE) return;
  if (actor->reactiontime > 0) actor->reactiontime--;
  if (FollowerStep(actor)) return;
  // While the actor is still on its trail point, neither its threshold nor its facing changes.
  if (actor->trailfollowtime <= leveltime) {
    if (actor->threshold != 0) {
      if (!actor->target || actor->target->health <= 0) actor->threshold = 0;
      else actor->threshold--;
    }
    P_TurnTowardMoveDir(actor);
  }
  const mobjinfo_t& info = mobjinfo[actor->type];
  if (!actor->target || !(actor->target->flags & MF_SHOOTABLE)) {
    if (P_LookForTargets(actor, true)) return;
    // The state is compared first because setting the spawn state again would restart it.
    if (actor->state != info.SpawnState) P_SetMobjState(actor, info.SpawnState);
    return;
  }
  // Set when a missile attack starts, so the next chase step cannot attack again. On nightmare or
  // with fast monsters the direction is kept, but the step still ends here.
  if (actor->flags & MF_JUSTATTACKED) {
    actor->flags &= ~MF_JUSTATTACKED;
    if (gameskill != sk_nightmare && !fastmonsters) P_NewChaseDir(actor);
    return;
  }
  if (info.MeleeState && P_CheckMeleeRange(actor)) {
    P_AttackSound(actor);
    P_SetMobjState(actor, info.MeleeState);
    return;
  }
  // A friend with a player as target is there to follow it, so the missile attack below is ruled
  // out.
  const bool follower = IsFriend(actor) && actor->target->player;
  if (info.MissileState && (gameskill == sk_nightmare || fastmonsters || actor->movecount == 0) &&
      P_CheckMissileRange(actor) && !follower) {
    P_SetMobjState(actor, info.MissileState);
    actor->flags |= MF_JUSTATTACKED;
    return;
  }
  if (follower && FollowPlayer(actor)) return;
  if (config_netgame && actor->threshold == 0 && !P_CheckSight(actor, actor->target) &&
      P_LookForTargets(actor, true))
    return;
  // A movecount of 0 drops to -1, and a new direction is picked without trying the old one.
  // Otherwise P_Move is tried, and a blocked move also leads to a new direction.
  if (--actor->movecount < 0 || !P_Move(actor)) P_NewChaseDir(actor);
  // Strafe reads the target without a test, so it is checked here after the calls above.
  if (fast && actor->target) Strafe(actor);
  if (info.ActiveSound && P_Random() < 3) P_ActiveSound(actor, actor);
}

void A_Look(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->flags3_ex & MF3_EX_INACTIVE) return;
  if (FollowerStep(actor)) return;
  actor->threshold = 0;
  mobj_t* heard = P_SectorSoundTarget(actor->subsector ? actor->subsector->Sector : nullptr);
  bool seen = false;
  if (heard && (heard->flags & MF_SHOOTABLE)) {
    // Set before the sight test, so an ambusher that hears but does not see keeps this target even
    // when the search below finds nothing.
    actor->target = heard;
    seen = (IsFriend(actor) && heard->player) || !(actor->flags & MF_AMBUSH) || P_CheckSight(actor, heard);
  }
  if (!seen && !P_LookForTargets(actor, (actor->flags_ex & MF_EX_LOOKALLAROUND) != 0)) return;
  const bool everywhere = actor->type == MT_SPIDER || actor->type == MT_CYBORG || (actor->flags_ex & MF_EX_BOSS);
  P_VariantSound(actor, mobjinfo[actor->type].SeeSound, 36, everywhere, MF_EX_RANDOMSEESOUND);
  P_SetMobjState(actor, mobjinfo[actor->type].SeeState);
}

void A_Chase(mobj_t* actor, player_t*, pspdef_t*) { P_DoChase(actor, false); }
void A_FastChase(mobj_t* actor, player_t*, pspdef_t*) { P_DoChase(actor, true); }
