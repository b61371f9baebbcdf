// What monsters and the attack actions share: who is on whose side, the
// melee reach, turning to the target and the sound alert.
#pragma once

struct mobj_t;

// Both are players or friends, unless both are players in a deathmatch.
bool P_AreAllies(const mobj_t* a, const mobj_t* b);
// The actor's target is no ally, within its type's radius plus 44 units and
// in sight.
bool P_CheckMeleeRange(mobj_t* actor);
// Turns the actor to its target, unsteadily at a shadow; wakes an ambusher.
void P_FaceTarget(mobj_t* actor);
// Wakes the monsters that can hear the emitter. Nothing yet.
void P_NoiseAlert(mobj_t* target, mobj_t* emitter);
