// Pickups, damage and death: what happens when a player touches an item and
// when anything is hurt or dies.
#pragma once

#include <cstdint>
#include <string_view>

#include "Base/d_types.h"

struct mobj_t;
struct player_t;

// The toucher's player picks up the special when it is within reach, alive
// and took nothing else this tic; what gives nothing stays.
void P_TouchSpecialThing(mobj_t* special, mobj_t* toucher);
// The target takes the damage from the inflictor (or nil), credited to the
// source (or nil): skill, thrust, armour, pain, retaliation and death.
void P_DamageMobj(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage);
// The target dies, killed by the source (or nil).
void P_KillMapObject(mobj_t* source, mobj_t* target);
// A dropped item of the type at (x, y) and z or a z code, tossed up unless in
// compatibility mode; nil when none spawned.
mobj_t* P_DropItemAt(fixed_t x, fixed_t y, fixed_t z, int32_t type);

// Kills every living monster of the level, the invulnerable too; the count
// killed (p_bossbrain.cpp).
int32_t P_KillAllMonsters();

// The player's message becomes the text (cut to the record's size).
void P_SetPlayerMessage(player_t* player, std::string_view text);

// The death events; the scripting layer sets them. Nil does nothing.
extern void (*PS_EventPlayerDied)(int32_t playernum, mobj_t* killer);
extern void (*PS_EventActorDied)(mobj_t* actor, mobj_t* killer);

// Watches that see every touch and every damage with its arguments before it
// acts, for tools and tests; nil watches nothing.
extern void (*P_TouchSpecialThingWatch)(mobj_t* special, mobj_t* toucher);
extern void (*P_DamageMobjWatch)(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage);
