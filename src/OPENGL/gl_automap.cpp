#include "OPENGL/gl_automap.h"

// No automap items yet.
void glx_AutomapListInit() {}
void glx_AutomapListFree() {}
