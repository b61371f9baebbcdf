#include "OPENGL/gl_endscreen.h"

// No end-screen texture yet: nothing to show.
void GL_DrawEndScreen() {}
