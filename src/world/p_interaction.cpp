#include "world/p_interaction.h"

void (*P_TouchSpecialThingWatch)(mobj_t* special, mobj_t* toucher) = nullptr;
void (*P_DamageMobjWatch)(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage) = nullptr;

void P_TouchSpecialThing(mobj_t* special, mobj_t* toucher) {
  if (P_TouchSpecialThingWatch) P_TouchSpecialThingWatch(special, toucher);
}

void P_DamageMobj(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage) {
  if (P_DamageMobjWatch) P_DamageMobjWatch(target, inflictor, source, damage);
}
