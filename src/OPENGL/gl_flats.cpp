#include "OPENGL/gl_flats.h"

#include "OPENGL/gl_drawitems.h"

void glx_AddFlats(int32_t, const GLPlane*, const GLPlane*) {}

// The flat records and their drawing come with the flats.
void glx_DrawFlat(int32_t) {}
