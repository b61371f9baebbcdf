#include "OPENGL/gl_clipper.h"

// No clipper ranges yet.
void glx_ClipperFree() {}
