// Dynamic lights, the light boost and the light texture; none until lights
// are drawn.
#pragma once

void R_InitDynamicLights();
void R_DynamicLightsDone();
void R_ShutDownLightBoost();
void R_ShutDownLightTexture();
