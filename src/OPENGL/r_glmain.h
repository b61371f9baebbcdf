// The OpenGL build's renderer start-up and shut-down in the game's start-up
// order; the OpenGL renderer itself starts later with the video (glx_Init).
#pragma once

void GL_InitRenderer();
void GL_ShutDownRenderer();
