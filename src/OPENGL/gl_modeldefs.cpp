#include "OPENGL/gl_modeldefs.h"

// No model definitions are read yet.
void SC_ParseModelDefinitions() {}
void SC_ShutDownModelDefinitions() {}
void SC_ReleaseModelTextures() {}
