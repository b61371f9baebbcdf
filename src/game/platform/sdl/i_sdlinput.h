// What the SDL2 input body shows of itself, for the window pump and for tests.
#pragma once

#include <SDL.h>

#include <cstdint>

// The Windows virtual-key code of a key: by its US position, letters and
// digits by the layout's symbol; 0 for a key without one.
int32_t I_SDLVirtualKey(const SDL_Keysym& key);
// Takes one key, mouse-button or mouse-motion event (the window pump's hook).
void I_SDLInputEvent(const SDL_Event& event);
