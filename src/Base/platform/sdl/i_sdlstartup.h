// What the rest of the SDL bodies and the tests see of the start-up window.
#pragma once

#include <SDL.h>

#include <cstdint>

// The open start-up window, else null; message boxes belong to it while it is open.
SDL_Window* I_SDLStartUpWindow();

// The window's picture, 0x00RRGGBB pixels row by row; null while closed.
const uint32_t* I_SDLStartUpCanvas(int& width, int& height);
