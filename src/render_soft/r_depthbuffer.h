// The per-pixel depth buffer; none until 3D-floor planes test depth.
#pragma once

#include <cstdint>

#include "render_soft/r_state.h"

void R_InitDepthBuffer();
void R_ShutDownDepthBuffer();

// The buffer is drawn into this frame; stays false until it exists (tests
// may set it).
extern bool depthbufferactive;
// Ends the buffer's frame.
void R_StopDepthBuffer();
// The current column run through drawer where depth is at least as near as
// the buffer, writing (Write) or only testing (Test) depth; the forms
// without a depth take the run's scale. Nothing is drawn until the buffer
// exists.
void R_DepthColumnWriteAt(DrawerId drawer, uint32_t depth);
void R_DepthColumnTestAt(DrawerId drawer, uint32_t depth);
void R_DepthColumnWrite(DrawerId drawer);
void R_DepthColumnTest(DrawerId drawer);
