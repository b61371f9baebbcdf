#include "OPENGL/gl_modeldefs.h"

#include "OPENGL/gl_models.h"

std::vector<modeldef_t> modeldefs;
std::vector<modeltexture_t> modeltextures;
std::vector<modelstate_t> modelstates;

// No model definitions are read yet.
void SC_ParseModelDefinitions() {}
void SC_ShutDownModelDefinitions() {}
void SC_ReleaseModelTextures() {}
