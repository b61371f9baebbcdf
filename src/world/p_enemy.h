// What monsters share: who is on whose side, the attack ranges, the sound
// alert, walking in eight directions, the choice of a new direction and the
// searches for targets.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct sector_t;

// Move directions; DI_NODIR is no direction.
enum dirtype_t : int32_t {
  DI_EAST,
  DI_NORTHEAST,
  DI_NORTH,
  DI_NORTHWEST,
  DI_WEST,
  DI_SOUTHWEST,
  DI_SOUTH,
  DI_SOUTHEAST,
  DI_NODIR,
};

// The 16.16 step of one unit of speed along a real direction, and the
// opposite of every direction (DI_NODIR's is DI_NODIR).
extern const fixed_t DirStepX[8];
extern const fixed_t DirStepY[8];
extern const int32_t OppositeDir[9];

// Both are players or friends, unless both are players in a deathmatch.
bool P_AreAllies(const mobj_t* a, const mobj_t* b);
// The actor's target is no ally, within its type's radius plus 44 units and
// in sight.
bool P_CheckMeleeRange(mobj_t* actor);
// Whether the actor fires at its target now: sight, the hit and reaction
// rules, then a draw against the distance.
bool P_CheckMissileRange(mobj_t* actor);
// Turns the actor to its target, unsteadily at a shadow; wakes an ambusher.
void P_FaceTarget(mobj_t* actor);

// Wakes the monsters that can hear the emitter: floods its sector and the
// sectors behind open lines (one sound-block line passes) with the target.
void P_NoiseAlert(mobj_t* target, mobj_t* emitter);
// The live object a sector heard last; nil when none.
mobj_t* P_SectorSoundTarget(const sector_t* sector);

// One step along the move direction; false when blocked (a blocked step
// over special lines answers whether using one of them worked).
bool P_Move(mobj_t* actor);
// P_Move; on success the move count is drawn anew.
bool P_TryWalk(mobj_t* actor);
// A direction toward the target (away from it when frightened); the target
// must exist.
void P_NewChaseDir(mobj_t* actor);
// A direction by chance, the old one first on a good draw.
void P_RandomChaseDir(mobj_t* actor);
// Snaps the angle to 45 degrees and turns it 45 degrees toward a real move
// direction.
void P_TurnTowardMoveDir(mobj_t* actor);

// The searches: each sets the target and answers true on a find.
bool P_LookForPlayers(mobj_t* actor, bool allaround);
bool P_LookForMonsters(mobj_t* actor);
bool P_LookForFriends(mobj_t* actor);
bool P_LookForTargets(mobj_t* actor, bool allaround);

// The chase step of Chase and FastChase (fast: with strafes).
void P_DoChase(mobj_t* actor, bool fast);

// A monster's sound; a number of an inherited family (first to first + 2,
// first + 3 and first + 4) becomes a drawn member of it. Heard everywhere or
// from the actor; a random pick from its list under the random flag.
void P_VariantSound(mobj_t* actor, int32_t sound, int32_t first, bool everywhere, uint32_t randomflag);
// The lost soul's charge at its target.
void P_SkullFly(mobj_t* actor);
