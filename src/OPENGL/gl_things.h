// The things of the OpenGL frame: those of each reached sector and those
// near the view point. Thing projection is not built yet: nothing is added.
#pragma once

struct sector_t;

void R_AddSectorSprites(sector_t* sector);
void R_AddNearbyThings();
