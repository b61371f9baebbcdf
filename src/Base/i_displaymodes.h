// The full-screen display modes the desktop offers, the one nearest to a
// frame size, and the framed window's border geometry.
#pragma once

#include <cstdint>
#include <vector>

struct displaymode_t {
  int32_t width;
  int32_t height;
  int32_t bitsperpixel;
};

// Sorted by width, then height; no size twice.
const std::vector<displaymode_t>& I_DisplayModes();

// Rebuilds the list from the platform's modes.
void I_EnumDisplayModes();
void I_ClearDisplayModes();

// The index of the mode of exactly that size, or -1.
int32_t I_FindDisplayMode(int32_t width, int32_t height);
// That mode when listed, else the listed mode nearest to the frame size
// (ScreenWidth x ScreenHeight); -1 with no list.
int32_t I_NearestDisplayMode(int32_t width, int32_t height);
// Sets DisplayWidth x DisplayHeight for a window mode.
void I_SelectDisplaySize(int32_t windowmode);

// Window size minus client size.
void I_GetWindowBorderSize(int32_t& width, int32_t& height);
// Where the client area starts on the screen.
void I_GetWindowClientOffset(int32_t& x, int32_t& y);
// The window's top-left corner on the screen; 0, 0 where the window system
// does not tell (Wayland).
void I_GetWindowPosition(int32_t& x, int32_t& y);
