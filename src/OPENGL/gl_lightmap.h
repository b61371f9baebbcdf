// The 3D-texture lightmap.
#pragma once

void glx_InitLightmap();
void glx_ShutDownLightmap();
// The lightmap on texture unit 1 for the scene's geometry, and off again.
// Not built yet: both do nothing.
void glx_ActivateLightmap();
void glx_DeactivateLightmap();
