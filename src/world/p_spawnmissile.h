// Missiles fired from a source toward a target, along an angle or from a
// point, with the first sub-stepped move that keeps them out of walls and
// slabs; and the turn of a seeker missile.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;

// The missile's first half move; false when it exploded in a wall or a slab.
bool P_CheckMissileSpawn(mobj_t* missile);

// From the source toward the target; returned even when it exploded at once.
mobj_t* P_SpawnMissile(mobj_t* source, mobj_t* target, int32_t type);
// From the point toward the target; nil without a target or when it exploded.
mobj_t* P_SpawnMissileXYZ(fixed_t x, fixed_t y, fixed_t z, int32_t type, mobj_t* target, mobj_t* source);
// From the source along the angle, at z above its floor; the shooter (else
// the source) owns it. Nil when it exploded.
mobj_t* P_SpawnMissileAngleZSpeed(mobj_t* source, fixed_t z, int32_t type, angle_t angle, fixed_t speed,
                                  fixed_t momz, mobj_t* shooter);
mobj_t* P_SpawnMissileAngleZ(mobj_t* source, fixed_t z, int32_t type, angle_t angle, fixed_t momz);

// A player's weapon missile, aimed by the autoaim or the look; whether it
// survived its first move. The AtZ form leaves at the player's own z.
bool P_SpawnPlayerMissile(mobj_t* source, int32_t type);
bool P_SpawnPlayerMissileAtZ(mobj_t* source, int32_t type);

// The turn from angle a toward angle b: 1 left (counter-clockwise), 0 right;
// delta the size of the turn.
int32_t P_AngleTurnToward(angle_t a, angle_t b, angle_t& delta);
// The same from the object's angle toward the direction of the target.
int32_t P_AngleToTarget(const mobj_t* mo, const mobj_t* target, angle_t& delta);
// Turns the missile toward its tracer, by at most the maximum turn (half the
// way once the turn exceeds the threshold); whether it steered.
bool P_SeekerMissile(mobj_t* missile, angle_t threshold, angle_t maxturn);
