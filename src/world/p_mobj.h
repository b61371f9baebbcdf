// The map object's life cycle: spawning, the state machine, its thinker, the
// missile explosion, removal, the item-respawn queue, nightmare respawns and
// the start-up and shut-down of the map-object services.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/info_records.h"
#include "world/p_maprecords.h"

struct thinker_t;
struct mobj_t;

// The reserved z arguments of P_SpawnMobj; any other value is an absolute z.
constexpr fixed_t ONFLOORZ = INT32_MIN;       // stand on the floor
constexpr fixed_t ONCEILINGZ = INT32_MAX;     // hang from the ceiling
constexpr fixed_t ONFLOATZ = INT32_MAX - 1;   // a random height in the room
// How deep a floor-clipping object sinks into a liquid floor.
constexpr fixed_t FLOORCLIPDEPTH = 10 * FRACUNIT;

// One period of 8 x sine in 64 steps, as the bobbing objects have always used
// it; the values are literal, not computed.
extern const fixed_t FloatBobOffsets[64];

// A new object of the type at (x, y) and z or a z code; the map thing (or nil)
// chooses the slab top of a 3D floor with option 0x80. Nil for a negative type.
mobj_t* P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, const mapthing_t* thing, int32_t type);
// The variant of one player missile: no seeded draw, no map thing, no clamp
// and no floor clip, and the movement deltas start at the spawn position.
mobj_t* P_SpawnMobjXYZ(fixed_t x, fixed_t y, fixed_t z, int32_t type);

// The tics of a state, drawing P_Random for the random-select and
// random-range flags.
int32_t P_StateTics(const state_t& state);
// Enters the state and runs the chain of zero-tic states after it. True while
// the object lives on in a state with tics; false when it was removed (also
// by one of the actions) or, with MF_EX_DONOTREMOVE, told to stay at state 0.
// An endless zero-tic chain is fatal.
bool P_SetMobjState(mobj_t* mo, int32_t state);

// The thinker function of every live map object; its address is how the ring
// tells map objects from other thinkers.
void P_MobjThinker(thinker_t* thinker);

// Turns a missile into its explosion: death state, no momentum, wall damage.
void P_ExplodeMissile(mobj_t* mo);

// True once A_RemoveSelf took the object out of the world; its memory lives
// until the next walk of the thinker ring.
bool P_MobjRemoved(const mobj_t* mo);

// A map thing's angle: degrees x 11930464 (low 32 bits) when precise, else
// whole eighths of a turn.
angle_t P_SpawnAngle(int32_t degrees, bool precise);

// The z code a type respawns with: ONCEILINGZ for MF_SPAWNCEILING, ONFLOATZ
// for MF_EX_SPAWNFLOAT, else ONFLOORZ.
fixed_t P_SpawnZCode(int32_t type);

// A dead monster comes back at its spawn point when it fits there.
void P_NightmareRespawn(mobj_t* mo);

// Respawns queued pickups in deathmatch mode 2, at most one per tic.
void P_RespawnQueuedItems();

// The item-respawn queue: the spawn records of removed pickups. Head is the
// next write, tail the oldest entry; head = tail is empty, so it holds 127.
struct itemrespawn_t {
  mapthing_t thing;
  int32_t time;  // level time of the removal
};
constexpr int32_t ITEMQUEUESIZE = 128;
extern itemrespawn_t ItemRespawnQueue[ITEMQUEUESIZE];
extern int32_t ItemRespawnHead;
extern int32_t ItemRespawnTail;
// Level set-up: the queue empties.
void P_ClearItemRespawnQueue();

// The tics after a pickup's removal before it returns.
constexpr int32_t ITEMRESPAWNTICS = 1050;


// Creates the key index (TMobjList) and registers "spawnmobj, p_spawnmobj" and
// "summon" (once per process).
void MObj_Init();
// Frees the key index.
void MObj_ShutDown();
