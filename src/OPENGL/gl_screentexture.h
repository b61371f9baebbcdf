// The texture the 32-bit canvas is shown through.
#pragma once

#include <cstdint>

// Texture name of the canvas texture; 0 while it does not exist.
extern uint32_t gl_screentexture;
// Texture names of the end screen and the wipe; 0 while absent.
extern uint32_t gl_endscreentexture;
extern uint32_t gl_wipetexture;

// Makes gl_screentexture for the current screen size.
void GL_CreateScreenTexture();
