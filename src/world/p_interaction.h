// Pickups, damage and death: what happens when a player touches an item and
// when anything is hurt.
#pragma once

#include <cstdint>

struct mobj_t;

// The toucher picks up the special. Nothing yet.
void P_TouchSpecialThing(mobj_t* special, mobj_t* toucher);
// The target takes the damage from the inflictor (or nil), credited to the
// source (or nil). Nothing yet.
void P_DamageMobj(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage);

// Watches that see every touch and every damage with its arguments before it
// acts, for tools and tests; nil watches nothing.
extern void (*P_TouchSpecialThingWatch)(mobj_t* special, mobj_t* toucher);
extern void (*P_DamageMobjWatch)(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage);
