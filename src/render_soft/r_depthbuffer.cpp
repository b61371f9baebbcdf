#include "render_soft/r_depthbuffer.h"

void R_InitDepthBuffer() {}
void R_ShutDownDepthBuffer() {}
