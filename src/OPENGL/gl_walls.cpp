#include "OPENGL/gl_walls.h"

#include "OPENGL/gl_drawitems.h"

void glx_AddWall(seg_t*) {}

// The wall records and their drawing come with the walls.
int32_t glx_WallKind(int32_t) { return 0; }
void glx_DrawWall(int32_t, bool) {}
