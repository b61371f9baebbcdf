// The dynamic-light definitions of the OpenGL build (LIGHTDEF, GLDEFS): the
// common parser with sizes and offsets kept in OpenGL units.
#pragma once

// Empties the light table and reads every light text again.
void SC_ParceDynamicLights();
// The light table and the frame's light instances freed.
void GL_DynamicLightsDone();
