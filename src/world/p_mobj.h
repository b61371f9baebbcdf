// The map object's life cycle: its thinker, the item-respawn queue and the
// start-up and shut-down of the map-object services.
#pragma once

struct thinker_t;

// The thinker function of every live map object; its address is how the ring
// tells map objects from other thinkers. Does nothing yet.
void P_MobjThinker(thinker_t* thinker);

// Respawns queued pickups in deathmatch mode 2, once per tic. Nothing yet.
void P_RespawnQueuedItems();

// Creates the key index (MobjList).
void MObj_Init();
// Frees the key index.
void MObj_ShutDown();
