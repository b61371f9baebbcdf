#include "OPENGL/gl_lightinstances.h"

std::vector<GLLightInstance> gl_lightinstances;
int32_t gl_lightinstancecount = 0;

void glx_ClearLightInstances() { gl_lightinstancecount = 0; }
// Not built yet: nothing adds instances, so there is nothing to sort or draw.
void glx_SortLightInstances() {}
void glx_DrawLightBoost() {}
