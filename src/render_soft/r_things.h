// The vissprites of a frame; none until things are projected.
#pragma once

void R_ShutDownSprites();
void R_ClearVisSprites();
void R_AddThingsNearView();
// The sector's things as vissprites, once a frame.
struct sector_t;
void R_AddSprites(sector_t* sector);
