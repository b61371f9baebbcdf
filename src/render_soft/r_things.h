// The things of a frame: each thing the BSP walk reaches (and each voxel
// thing near the view) projected once into the vissprite list (core) with its
// picture, screen extent, scale, light and style.
#pragma once

#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_vissprites.h"

struct mobj_t;
struct sector_t;

// The sector's things, once a frame per sector.
void R_ProjectSectorThings(sector_t* sector);
// At most one vissprite for the thing, once a frame.
void R_ProjectSprite(mobj_t* thing);
// Voxel things within 384 units of the view, after the BSP walk.
void R_AddThingsNearView();
// The light table of the sector whose things are being projected (48
// colormaps by scale).
extern uint8_t* const* spritelights;
// The light of the last such sector's 3D-floor slab, for things under it.
extern uint8_t* const* slabspritelights;
// Tests only: no sector counts as visited.
void R_ResetThingProjection();
