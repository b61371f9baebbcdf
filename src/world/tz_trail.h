// The positions a ship leaves behind, which monsters that lost sight of the
// player follow, and the searches for players.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct player_t;

constexpr int32_t TRAILPOINTS = 1024;
// Count, newest index and the points of x, y, z and level time, 32 bits each.
constexpr int32_t TRAILBYTES = 8 + TRAILPOINTS * 16;

struct trailpoint_t {
  fixed_t x, y, z;
  int32_t time;  // level time of the sample
};

struct playertrail_t {
  int32_t count;   // 0..TRAILPOINTS
  int32_t newest;  // index of the last point added
  trailpoint_t points[TRAILPOINTS];
};

// The trail of the player's slot; nil for a record outside players[].
playertrail_t* TZ_PlayerTrail(const player_t* player);
// Adds the ship's position when the trail is empty or the ship has gone 64
// units from the newest point.
void TZ_AddTrailPoint(player_t* player);
// The slot's trail as TRAILBYTES little-endian bytes.
void TZ_WritePlayerTrail(int32_t slot, uint8_t* out);
// Reads the slot's trail from those bytes; false, the trail untouched, for a
// count or newest index outside the points.
bool TZ_ReadPlayerTrail(int32_t slot, const uint8_t* in);

// Points the monster at a trail point of the player's object it can reach;
// false when the player is in sight or near, or no point serves.
bool TZ_ChaseByTrail(mobj_t* monster, mobj_t* target);

// The slot 0..3 of a record of players[], -1 for anything else.
int32_t TZ_PlayerNumber(const player_t* player);
// The present player nearest the object, other than itself, whose ship has
// health 0 or more; nil when none.
player_t* TZ_NearestPlayer(const mobj_t* mo);
