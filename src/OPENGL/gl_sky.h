// The sky dome and the shadow styles of the OpenGL renderer.
#pragma once

void glx_BuildSkyDome(float radius);
void glx_FreeSkyDome();
void glx_InitShadows();
// Nothing to free.
void glx_ShutDownShadows();
