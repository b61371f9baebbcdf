// The fade between two game screens in the OpenGL build, run to its end by
// the present step.
#pragma once

// Set when a fade's start image is taken, cleared when the fade is over.
extern bool GL_WipePending;
// Draws the fade's work image and the canvas over it, then ends the frame.
void GL_DrawWipe();
// The work image of the fade freed.
void GL_FreeWipeImage();
