// The ship logic of a player: its size, trail, sound objects, lock-on,
// siren, energy and regeneration, and its impacts with walls, floors and
// ceilings.
#pragma once

#include "Base/d_types.h"

struct player_t;

// A sector game flag: a tight passage where the ship takes the player type's
// radius and scrapes along walls.
constexpr int32_t GSF_TIGHTPASSAGE = 0x20000000;

// The ship's own tic, before anything else of the player.
void TZ_PlayerShipThink(player_t* player);

// The ship's floor and ceiling impact check, before the object moves: a hard
// landing or ceiling hit sounds, counts and throws up smoke.
void TZ_PlayerHitFloor(player_t* player);
// The ship's impact with a wall that blocked its move to (x, y).
void TZ_PlayerHitWall(player_t* player, fixed_t x, fixed_t y);

// Forgets the positions the ship left behind for followers.
void TZ_ClearPlayerTrail(player_t* player);
