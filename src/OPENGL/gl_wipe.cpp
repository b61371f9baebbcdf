#include "OPENGL/gl_wipe.h"

#include "OPENGL/gl_overlay.h"

bool GL_WipePending = false;

// No fade images yet: each pass shows the canvas over the frame.
void GL_DrawWipe() { GL_DrawScreenOverlay(true); }
void GL_FreeWipeImage() {}
