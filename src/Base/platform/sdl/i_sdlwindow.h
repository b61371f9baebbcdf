// What the video and input layers need of the SDL window body.
#pragma once

#include <SDL.h>

// The main window; null before I_CreateMainWindow and when headless.
SDL_Window* I_SDLMainWindow();

// Every SDL event that is not a window event (keys, mouse, joystick) goes to
// this hook during the pump, so that the input layer sees it.
using TSDLEventHook = void (*)(const SDL_Event& event);
void I_SetSDLEventHook(TSDLEventHook hook);
