#include "world/p_mobjspawn.h"

mapthing_t playerstarts[MAXPLAYERS];
mapthing_t deathmatchstarts[MAXDEATHMATCHSTARTS];
int32_t deathmatchstartcount;
int32_t totalkills;
int32_t totalitems;
int32_t totalgamekills;
int32_t totalsecret;
void (*P_ResetPlayerHook)(int32_t player);

mobj_t* P_SpawnPlayer(const mapthing_t&) { return nullptr; }

// Map objects do not exist yet: no thing becomes one.
mobj_t* P_SpawnMapThing(const mapthing_t&) { return nullptr; }

void P_HitFloor(mobj_t*) {}

int32_t P_MobjFloorTerrain(const mobj_t*) { return 0; }
