// The per-pixel depth buffer; none until 3D-floor planes test depth.
#pragma once

void R_InitDepthBuffer();
void R_ShutDownDepthBuffer();
