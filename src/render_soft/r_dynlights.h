// The software lights: soft round halos that the lights of things add onto
// the walls and planes around them.
#pragma once

// Frees the light definitions and the light list.
void R_DynamicLightsDone();

struct mobj_t;
// The software lights of a frame: emptied, filled from the things drawn and
// those near the view, then drawn over the scene.
void R_ClearSoftLights();
void R_AddThingLights(mobj_t* thing);
void R_AddLightsNearView();
void R_DrawSoftLights();
// The same on the span threads.
void R_DrawSoftLightsThreaded();
