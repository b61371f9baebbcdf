// Spawning map things as map objects.
#pragma once

#include "world/g_flowstate.h"
#include "world/p_maprecords.h"

struct mobj_t;

// Where the map's things put the players' starts and the deathmatch starts.
extern mapthing_t playerstarts[MAXPLAYERS];
constexpr int32_t MAXDEATHMATCHSTARTS = 10;
extern mapthing_t deathmatchstarts[MAXDEATHMATCHSTARTS];
extern int32_t deathmatchstartcount;

// The level's totals the statistics compare the players' counts with.
extern int32_t totalkills;
extern int32_t totalitems;
extern int32_t totalgamekills;
extern int32_t totalsecret;

// The object spawned for a map thing, or nil when none is.
mobj_t* P_SpawnMapThing(const mapthing_t& thing);

// The player's ship at its start; nil when that player is not in the game.
// Nothing yet.
mobj_t* P_SpawnPlayer(const mapthing_t& start);
// Set by the game flow: resets a player's record when its ship spawns anew.
extern void (*P_ResetPlayerHook)(int32_t player);

// The floor splash of the object by the terrain under it. Nothing yet.
void P_HitFloor(mobj_t* mo);
// The terrain type of the floor flat under the object; above 1 is a liquid.
// 0 (solid ground) until terrain types exist.
int32_t P_MobjFloorTerrain(const mobj_t* mo);
