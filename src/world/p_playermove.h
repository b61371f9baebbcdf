// A player's own movement: the ship's flight from the tic command against its
// drag, the look and roll of the view, the view height with its bob and
// smoothing, the death view and turning toward a point.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct player_t;

// An object's friction and move factor on ordinary ground.
constexpr fixed_t ORIG_FRICTION = 0xE800;
constexpr int32_t ORIG_FRICTION_FACTOR = 2048;

// The view stands this far above the ship's z; it never comes closer than
// VIEWCEILINGGAP to the ceiling.
constexpr fixed_t VIEWHEIGHT = 28 * FRACUNIT;
constexpr fixed_t VIEWCEILINGGAP = 4 * FRACUNIT;
// The weapon's bob is at most this; a larger one would overflow its sway.
constexpr fixed_t MAXBOB = 16 * FRACUNIT;
// The look's range; the look word's -2048 asks to centre it.
constexpr int32_t MINLOOK = -1760;
constexpr int32_t MAXLOOK = 1440;

// The tic's flight: a scripted flight, or turn, thrust, drag, look, climb,
// roll and the fly keys.
void P_FlyPlayer(player_t* player);
// Pushes the ship by move along the angle, through the fine 65536-step table.
void P_ThrustPlayer(player_t* player, angle_t angle, fixed_t move);
// The thrust factor of an object on the floor of a sector with friction.
int32_t P_MobjMoveFactor(mobj_t* mo);
// View height, bob and view z of the tic.
void P_CalcViewHeight(player_t* player);
// A dead player's tic: the view sinks and turns toward the death-view point;
// use asks for rebirth.
void P_DeadPlayerThink(player_t* player);
// The player turns to face the object over the given tics.
void P_PlayerFaceMobj(player_t* player, const mobj_t* mo, int32_t tics);
