// The OpenGL build: its differences from the software build's start-up.
#pragma once

#include "Base/platform/i_window.h"
#include "game/d_main.h"

// The main routine: the desktop size, the window title, then D_KurnMain;
// the window itself comes with the video start-up.
[[noreturn]] void GL_Main();
// The window procedure: the close button does nothing, the rest as in the
// software build.
void GL_WindowProc(const TWindowEvent& event);

// What a screen-size change closes, rebuilds and fits again afterwards: the
// automap, the canvas, then the automap, console, view and overlay.
void D_InstallGLScreenUsers();

extern const TDBuild D_OpenGLBuild;
