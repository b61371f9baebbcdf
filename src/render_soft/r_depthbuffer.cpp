#include "render_soft/r_depthbuffer.h"

bool depthbufferactive = false;

void R_InitDepthBuffer() {}
void R_ShutDownDepthBuffer() {}
void R_StopDepthBuffer() { depthbufferactive = false; }
void R_DepthColumnWriteAt(DrawerId, uint32_t) {}
void R_DepthColumnTestAt(DrawerId, uint32_t) {}
void R_DepthColumnWrite(DrawerId) {}
void R_DepthColumnTest(DrawerId) {}
