// The vissprites of a frame; none until things are projected.
#pragma once

void R_ShutDownSprites();
void R_ClearVisSprites();
void R_AddThingsNearView();
