// The 3D-texture lightmap.
#pragma once

void glx_InitLightmap();
void glx_ShutDownLightmap();
