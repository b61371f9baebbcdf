// The ship logic of a player: impacts, afterburner, plasma bombs.
#pragma once

struct player_t;

// The ship's floor and ceiling impact check, before the object moves.
// Nothing yet.
void TZ_PlayerHitFloor(player_t* player);

// Forgets the positions the ship left behind for followers. Nothing yet.
void TZ_ClearPlayerTrail(player_t* player);
