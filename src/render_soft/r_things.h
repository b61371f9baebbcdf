// The things of a frame: projected into the vissprite list (core) as the BSP
// walk reaches their sectors; none until the projection exists.
#pragma once

#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_vissprites.h"

void R_AddThingsNearView();
// The sector's things as vissprites, once a frame.
struct sector_t;
void R_AddSprites(sector_t* sector);
