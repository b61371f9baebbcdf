#include "OPENGL/glx_init.h"

// The renderer is not built yet: nothing to set up.
void glx_Init(int32_t, int32_t) {}
