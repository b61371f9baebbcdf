#include "OPENGL/gl_flats.h"

void glx_AddFlats(int32_t, const GLPlane*, const GLPlane*) {}
