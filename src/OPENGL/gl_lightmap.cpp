#include "OPENGL/gl_lightmap.h"

// No lightmap yet.
void glx_InitLightmap() {}
void glx_ShutDownLightmap() {}
void glx_ActivateLightmap() {}
void glx_DeactivateLightmap() {}
