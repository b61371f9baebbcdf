// Dynamic lights, the light boost and the light texture; none until lights
// are drawn.
#pragma once

void R_InitDynamicLights();
void R_DynamicLightsDone();
void R_ShutDownLightBoost();
void R_ShutDownLightTexture();

struct mobj_t;
// The software lights of a frame: emptied, filled from the things drawn and
// those near the view, then drawn over the scene.
void R_ClearSoftLights();
void R_AddThingLights(mobj_t* thing);
void R_AddLightsNearView();
void R_DrawSoftLights();
// The same on the span threads.
void R_DrawSoftLightsThreaded();
