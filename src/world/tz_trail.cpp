/*
 * Records where each ship has been and steers monsters along those points. Each slot has a ring of
 * samples stamped with level time. A chase walks the ring from the newest point back, stops at the
 * first one no younger than the monster's traillasttime, and hands its choice to TakePoint, which
 * sets the momentum and moves that time forward. Both ends of the ring's life pass through the
 * same static array, which the byte reader and writer also use.
 */
#include "world/tz_trail.h"

#include <algorithm>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "resources/m_lebytes.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sight.h"
#include "world/p_ticker.h"
#include "world/tz_walls.h"

namespace {

constexpr fixed_t TRAILSPACING = 64 * FRACUNIT;
// Nearer than this a monster chases the player itself.
constexpr fixed_t TRAILRANGE = 2048 * FRACUNIT;
// Also keeps the divisor of the climb in TakePoint above zero.
constexpr int32_t MINSTEPS = 7;
// With draws of 0 to 255, 32 values pass: one blocked point in eight gets the wall trace.
constexpr uint8_t TRACECHANCE = 32;

// Starts zeroed, and a count of 0 is all that marks a trail as empty.
playertrail_t trails[MAXPLAYERS];

// Points of a map wider than 32768 units lie further apart than fixed point
// holds: their difference wraps, as on the 32-bit machine.
fixed_t Distance(fixed_t x, fixed_t y, const mobj_t* mo) {
  // The estimate is the longer side plus half the shorter: 48 and 32 units give 64.
  return P_AproxDistance(M_SubWrap(x, mo->x), M_SubWrap(y, mo->y));
}

// Sends the monster toward the point over the steps its speed needs to close
// the gap beyond the chase range.
void TakePoint(mobj_t* monster, mobj_t* target, const trailpoint_t& point, fixed_t distance) {
  monster->target = target;
  monster->angle = R_PointToAngle2(monster->x, monster->y, point.x, point.y);
  const uint32_t fine = monster->angle >> ANGLETOFINESHIFT;
  // Speeds above FRACUNIT are taken as 16.16 and cut to whole units, so 20 and 20 * FRACUNIT both
  // give 20. Whole units times a 16.16 cosine is again 16.16.
  int32_t speed = mobjinfo[monster->type].Speed;
  if (speed > FRACUNIT) speed >>= FRACBITS;
  monster->momx = M_Low32(int64_t{speed} * FineCosineTable[fine]);
  monster->momy = M_Low32(int64_t{speed} * FineSineTable[fine]);
  // A type that cannot move still spends the least number of steps.
  int64_t steps = speed > 0 ? (int64_t{distance} - TRAILRANGE) / (int64_t{speed} * FRACUNIT) : MINSTEPS;
  // At speed 20 and a distance of 2304 units, 256 / 20 gives 12 steps; at 2100 units the 2 steps
  // are raised to 7.
  steps = std::max<int64_t>(steps, MINSTEPS);
  monster->momz = static_cast<fixed_t>((int64_t{point.z} - monster->z) / steps);
  monster->trailfollowtime = leveltime + static_cast<int32_t>(steps);
  // The next search stops at this time, so the monster does not turn back to this point or an
  // older one.
  monster->traillasttime = point.time;
}

}  // namespace

int32_t TZ_PlayerNumber(const player_t* player) { return P_PlayerNumber(player); }

playertrail_t* TZ_PlayerTrail(const player_t* player) {
  const int32_t slot = TZ_PlayerNumber(player);
  return slot < 0 ? nullptr : &trails[slot];
}

void TZ_AddTrailPoint(player_t* player) {
  playertrail_t* trail = TZ_PlayerTrail(player);
  const mobj_t* ship = player->mo;
  if (!trail || !ship) return;
  if (trail->count > 0) {
    const trailpoint_t& last = trail->points[trail->newest];
    // Height plays no part: a ship that only rises or sinks adds no point.
    if (Distance(last.x, last.y, ship) < TRAILSPACING) return;
    // After index 1023 comes 0, so a full ring overwrites its oldest point.
    trail->newest = (trail->newest + 1) % TRAILPOINTS;
  } else {
    trail->newest = 0;
  }
  trail->points[trail->newest] = {ship->x, ship->y, ship->z, leveltime};
  trail->count = std::min(trail->count + 1, TRAILPOINTS);
}

void TZ_WritePlayerTrail(int32_t slot, uint8_t* out) {
  const playertrail_t& trail = trails[slot];
  PutLE32(out, trail.count);
  PutLE32(out + 4, trail.newest);
  uint8_t* p = out + 8;
  for (const trailpoint_t& point : trail.points) {
    PutLE32(p, point.x);
    PutLE32(p + 4, point.y);
    PutLE32(p + 8, point.z);
    PutLE32(p + 12, point.time);
    p += 16;
  }
}

bool TZ_ReadPlayerTrail(int32_t slot, const uint8_t* in) {
  const int32_t count = GetLE32(in), newest = GetLE32(in + 4);
  // Checked before anything is stored, because the chase and the next added point index the ring
  // with these numbers unchecked.
  if (count < 0 || count > TRAILPOINTS || newest < 0 || newest >= TRAILPOINTS) return false;
  playertrail_t& trail = trails[slot];
  trail.count = count;
  trail.newest = newest;
  const uint8_t* p = in + 8;
  for (trailpoint_t& point : trail.points) {
    point = {GetLE32(p), GetLE32(p + 4), GetLE32(p + 8), GetLE32(p + 12)};
    p += 16;
  }
  return true;
}

bool TZ_ChaseByTrail(mobj_t* monster, mobj_t* target) {
  if (!target) return false;
  const playertrail_t* trail = TZ_PlayerTrail(target->player);
  if (!trail) return false;
  if (monster->target && monster->target != target && P_CheckSight(monster, target)) return false;
  const fixed_t distance = Distance(monster->x, monster->y, target);
  if (distance <= TRAILRANGE) return false;
  const trailpoint_t* seen = nullptr;     // the youngest point the monster is seen from
  const trailpoint_t* reached = nullptr;  // the youngest a clear line reaches
  int32_t index = trail->newest;
  for (int32_t n = 0; n < trail->count; n++) {
    const trailpoint_t& point = trail->points[index];
    // Adding 1023 steps back by one without going negative: 0 leads to 1023.
    index = (index + TRAILPOINTS - 1) % TRAILPOINTS;
    // Points are added in time order, so those further back are no younger and the walk can end.
    if (point.time <= monster->traillasttime) break;
    // A usable point closer to the player than the monster is wins at once; others are kept as a
    // fallback.
    const bool nearer = Distance(point.x, point.y, target) < distance;
    if (P_CheckSightFromPoint(point.x, point.y, point.z, monster)) {
      if (nearer) {
        TakePoint(monster, target, point, distance);
        return true;
      }
      if (!seen) seen = &point;
      continue;
    }
    // The draw is made just for points out of sight. Moving this test changes how many seeded
    // numbers are used, and with that later results.
    if (P_SeededRandom() >= TRACECHANCE) continue;
    fixed_t x = point.x, y = point.y, z = point.z;
    TZ_TraceToSolidWall(monster->x, monster->y, monster->z, x, y, z);
    // The trace may move x, y and z; an unmoved x and y means no solid wall cut the line short.
    if (x != point.x || y != point.y) continue;
    if (nearer) {
      TakePoint(monster, target, point, distance);
      return true;
    }
    if (!reached) reached = &point;
  }
  const trailpoint_t* chosen = seen ? seen : reached;
  if (!chosen) return false;
  TakePoint(monster, target, *chosen, distance);
  return true;
}

player_t* TZ_NearestPlayer(const mobj_t* mo) {
  player_t* nearest = nullptr;
  fixed_t best = 0;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    const mobj_t* ship = players[i].mo;
    if (!playeringame[i] || !ship || ship == mo || ship->health < 0) continue;
    const fixed_t d = Distance(ship->x, ship->y, mo);
    // The first candidate passes whatever best holds; on a tie the lower slot stays.
    if (nearest && d >= best) continue;
    nearest = &players[i];
    best = d;
  }
  return nearest;
}
