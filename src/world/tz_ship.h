// The ship logic of a player: impacts, afterburner, plasma bombs.
#pragma once

#include "Base/d_types.h"

struct player_t;

// The ship's own tic, before anything else of the player. Nothing yet.
void TZ_PlayerShipThink(player_t* player);

// The ship's floor and ceiling impact check, before the object moves.
// Nothing yet.
void TZ_PlayerHitFloor(player_t* player);
// The ship's impact with a wall that blocked its move to (x, y). Nothing yet.
void TZ_PlayerHitWall(player_t* player, fixed_t x, fixed_t y);

// Forgets the positions the ship left behind for followers. Nothing yet.
void TZ_ClearPlayerTrail(player_t* player);
