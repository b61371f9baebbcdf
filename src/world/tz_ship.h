// The ship logic of a player: impacts, afterburner, plasma bombs.
#pragma once

struct player_t;

// The ship's own tic, before anything else of the player. Nothing yet.
void TZ_PlayerShipThink(player_t* player);

// The ship's floor and ceiling impact check, before the object moves.
// Nothing yet.
void TZ_PlayerHitFloor(player_t* player);
