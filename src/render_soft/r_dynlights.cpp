#include "render_soft/r_dynlights.h"

#include "render_soft/core/r_lightdefs.h"

void R_DynamicLightsDone() { R_FreeLightDefinitions(); }
void R_ClearSoftLights() {}
void R_AddThingLights(mobj_t*) {}
void R_AddLightsNearView() {}
void R_DrawSoftLights() {}
void R_DrawSoftLightsThreaded() {}
