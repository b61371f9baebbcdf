// The dynamic-light definitions of the OpenGL build (LIGHTDEF, GLDEFS).
#pragma once

void SC_ParceDynamicLights();
void GL_DynamicLightsDone();
