// The things of the OpenGL frame: those of each reached sector and, for
// things drawn as models or voxels, those in the blockmap cells near the
// view point. Each is handed to the projection.
#pragma once

#include "world/info.h"

struct mobj_t;
struct sector_t;

// Once per sector and frame (the sector's valid-count stamp).
void R_AddSectorSprites(sector_t* sector);
// The cells within 384 map units of the view point; only things whose
// state has a model or voxel list.
void R_AddNearbyThings();
// Tests and projects one thing (gl_thingprojection.cpp).
void R_ProjectSpriteGL(mobj_t* thing);

// State n of the table, nil outside it.
inline const state_t* R_StateOf(int32_t n) { return states && n >= 0 && n < numstates ? &states[n] : nullptr; }

// A state's light, model or voxel list that holds an entry.
template <class List>
bool R_StateListUsed(const List* list) {
  return list && list->Count() > 0;
}
