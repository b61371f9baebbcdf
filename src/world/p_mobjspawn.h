// Spawning map things as map objects, and the players at their starts.
#pragma once

#include "world/g_flowstate.h"
#include "world/p_maprecords.h"
#include "world/p_spawneffects.h"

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

// The object spawned for a map thing, or nil when none is: starts are stored,
// the skill, mode and monster rules filter, player starts of absent players
// may become helper drones.
mobj_t* P_SpawnMapThing(const mapthing_t& thing);

// The player's ship at its start; nil when that player is not in the game.
mobj_t* P_SpawnPlayer(const mapthing_t& start);
// Set by the game flow: resets a player's record when its ship spawns anew.
extern void (*P_ResetPlayerHook)(int32_t player);
// Set by the game flow: the status bar and the HUD restart for the console
// player's new ship. Nil does nothing.
extern void (*P_PlayerScreensHook)();
