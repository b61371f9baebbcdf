#include "OPENGL/gl_dynlights.h"

// No light definitions are read yet.
void SC_ParceDynamicLights() {}
void GL_DynamicLightsDone() {}
