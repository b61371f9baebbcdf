#include "OPENGL/gl_sky.h"

// No sky dome or shadows yet.
void glx_BuildSkyDome(float) {}
void glx_FreeSkyDome() {}
void glx_InitShadows() {}
void glx_ShutDownShadows() {}
