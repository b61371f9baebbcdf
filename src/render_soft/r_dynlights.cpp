#include "render_soft/r_dynlights.h"

void R_InitDynamicLights() {}
void R_DynamicLightsDone() {}
void R_ShutDownLightBoost() {}
void R_ShutDownLightTexture() {}
void R_ClearSoftLights() {}
void R_AddThingLights(mobj_t*) {}
void R_AddLightsNearView() {}
void R_DrawSoftLights() {}
void R_DrawSoftLightsThreaded() {}
