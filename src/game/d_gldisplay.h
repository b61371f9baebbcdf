// The OpenGL build's frame: the canvas cleared after a new tic, the flat
// behind a reduced view, the shared frame with this build's calls, and the
// state the canvas upload reads from the game.
#pragma once

#include "OPENGL/gl_overlay.h"

// Draws and presents one frame: the tic runner's frame call in this build.
void D_DisplayFrame();
// Puts this build's frame calls into D_FrameCalls, D_TicCalls, the fade
// loop's GL_WipeCalls, the end screen's output, the thumbnail's frame and
// the menu background's shade.
void D_InstallGLFrame();
// At the start of a frame: a game screen other than the last fade's (the
// exit screen aside) takes the fade's start image and makes a fade pending.
void TZ_WipeCheckStart();
// The present step: the overlay's frame state, then I_PresentFrame.
void D_PresentGLFrame();
// The overlay's frame state as the game stands now.
TGLOverlayFrame D_GLOverlayFrame();

// Tests only: no fade made yet.
void D_ResetGLWipe();
