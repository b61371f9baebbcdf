// The four player records and the per-tic think of a present player.
#pragma once

#include "Base/d_types.h"
#include "world/g_flowstate.h"

struct mobj_t;

// The fields the world reads so far; the record grows with the player code.
struct player_t {
  mobj_t* mo;
  fixed_t viewz;
  fixed_t viewheight;       // eye above the object's z
  fixed_t deltaviewheight;  // per-tic return of the eye to its rest height
};

extern player_t players[MAXPLAYERS];

// The slot of a record of players[], or -1 for anything else.
int32_t P_PlayerNumber(const player_t* player);

// One tic of a present player: movement, ship logic, weapons. Nothing yet.
void P_RunPlayer(player_t* player);
