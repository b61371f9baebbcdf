// The item spawner behind SpawnItemEx and SpawnChildEx, which the game's own
// code uses too.
#pragma once

struct mobj_t;

// The item of the actor's current state's list: type, x, y and z offsets,
// x, y and z momentum (16.16), angle (binary), flags and chance. Flags: 2
// absolute position, 4 absolute angle, 8 absolute momentum, 0x100 the
// actor's ambush flag passed on. Nil when nothing spawned.
mobj_t* P_SpawnItemEx(mobj_t* actor);
