#include "OPENGL/gl_walls.h"

void glx_AddWall(seg_t*) {}
