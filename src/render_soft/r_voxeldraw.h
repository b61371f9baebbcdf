// Voxel models drawn in place of a thing's sprite: clipped like a sprite,
// drawn column by column as solid blocks, depth-tested among 3D floors.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct vissprite_t;

// The masked pass's step for a vissprite with the voxel flag.
void R_DrawVoxelVissprite(vissprite_t* v);

// The drawers for a vissprite's style, set into the column state, the wide
// masked slot and colorpixelfunc.
void R_SetVoxelDrawers(const vissprite_t& v);
extern void (*colorpixelfunc)(int32_t x, int32_t y);

// Every model mapped on the thing's state, in list order; then one of them.
void R_DrawVoxelMappings(const mobj_t& thing, fixed_t depth, int32_t flags);
void R_DrawThingVoxel(const mobj_t& thing, int32_t mapping, fixed_t depth, int32_t flags);

// The view column and row of a map point; true when both lie inside the view.
bool R_PointToScreen(fixed_t x, fixed_t y, fixed_t z, int32_t& column, int32_t& row);

// The drawing order 0..7 of a view angle to the thing, the thing's angle and
// the model's turn.
int32_t R_VoxelOctant(angle_t toview, angle_t thingangle, angle_t turn, bool depthbuffer);
// The detail level 0..2 (steps 1..3) of an on-screen scale.
int32_t R_VoxelLevel(fixed_t xscale);
