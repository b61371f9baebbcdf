// The OpenGL build's window and context on SDL2, and the display operations
// behind a table tests can replace. No header shows SDL.
#pragma once

#include <cstdint>
#include <string>

enum class TGLOpenResult { ok, nowindow, nopixelformat, nocontext, notcurrent };

// SDL's video on (headless, its offscreen driver: an EGL pbuffer context);
// false when SDL refuses.
bool GL_StartVideo();
// A hidden window of width x height client pixels with a compatibility
// context made current.
TGLOpenResult GL_OpenWindow(const std::string& title, int32_t width, int32_t height);
// Shows the window and gives it the focus.
void GL_ShowWindow();
void GL_SwapWindow();
// The window system's events taken into SDL's queue, left there for the game.
void GL_PumpEvents();
// False when SDL refuses; the context is forgotten either way.
bool GL_ReleaseContext();
// Closes the window and SDL's video (unloading the GL driver).
void GL_CloseWindow();

struct TGLDisplayBackend {
  // The mode is in the display's list at 4 bytes per pixel.
  bool (*hasmode)(int32_t width, int32_t height);
  // SDL's results: 0 on success.
  int (*setdisplaymode)(int32_t width, int32_t height);
  int (*setfullscreen)(bool fullscreen);
  void (*place)(bool framed, int32_t x, int32_t y, int32_t width, int32_t height);
  void (*position)(int32_t& x, int32_t& y);
};
// SDL's body unless a test put its own.
extern const TGLDisplayBackend* GL_DisplayBackend;
const TGLDisplayBackend* GL_SDLDisplayBackend();
