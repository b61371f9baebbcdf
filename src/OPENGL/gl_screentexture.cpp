#include "OPENGL/gl_screentexture.h"

uint32_t gl_screentexture = 0;
uint32_t gl_endscreentexture = 0;
uint32_t gl_wipetexture = 0;

// The canvas is not drawn yet: no texture to make.
void GL_CreateScreenTexture() {}
