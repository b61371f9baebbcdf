/*
 * Keeps one SDL window and one GL context in file-level state and offers the display operations as
 * a table of functions. GL_StartVideo comes before GL_OpenWindow, which creates both; showing,
 * swapping and pumping do nothing while there is no window. GL_ReleaseContext belongs before
 * GL_CloseWindow, since it still uses the window to let go of the context.
 */
#include "OPENGL/i_glwindow.h"

#include <SDL.h>

#include "Base/platform/i_window.h"

namespace {

bool videostarted = false;
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

// Before the window exists, as when GL_InitGraphics asks, display 0 is searched; afterwards it is
// the display the window is on. A negative count, SDL's error result, skips the loop and answers
// false.
bool HasMode(int32_t width, int32_t height) {
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    // SDL reports 32-bit modes as 24 bits per pixel; the bytes tell.
    if (SDL_GetDisplayMode(display, i, &mode) == 0 && SDL_BYTESPERPIXEL(mode.format) == 4 &&
        mode.w == width && mode.h == height)
      return true;
  }
  return false;
}

int SetDisplayMode(int32_t width, int32_t height) {
  if (!window) return -1;
  // Starting from the window's present mode keeps its pixel format and refresh rate; only the size
  // is replaced. SDL uses this mode for fullscreen, so a windowed window keeps its size.
  SDL_DisplayMode mode = {};
  if (SDL_GetWindowDisplayMode(window, &mode) != 0) return -1;
  mode.w = width;
  mode.h = height;
  return SDL_SetWindowDisplayMode(window, &mode);
}

int SetFullScreen(bool fullscreen) {
  if (!window) return -1;
  return SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
}

// SDL sizes are client sizes: no frame to add.
void Place(bool framed, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!window) return;
  SDL_SetWindowBordered(window, framed ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, x, y);
  SDL_ShowWindow(window);
}

// Without a window the caller's x and y come back unchanged.
void Position(int32_t& x, int32_t& y) {
  int wx = x, wy = y;
  if (window) SDL_GetWindowPosition(window, &wx, &wy);
  x = wx;
  y = wy;
}

const TGLDisplayBackend sdlbackend = {HasMode, SetDisplayMode, SetFullScreen, Place, Position};

}  // namespace

const TGLDisplayBackend* GL_DisplayBackend = &sdlbackend;

const TGLDisplayBackend* GL_SDLDisplayBackend() { return &sdlbackend; }

bool GL_StartVideo() {
  // The environment's SDL_VIDEODRIVER still wins: "dummy" gives no context.
  if (I_IsHeadless()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  videostarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return videostarted;
}

TGLOpenResult GL_OpenWindow(const std::string& title, int32_t width, int32_t height) {
  // The attributes must be set before SDL_CreateWindow, because SDL chooses the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  // Mesa offers no 16-bit stencil visual; the stencil sky needs one bit.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return TGLOpenResult::nowindow;
  int drawablewidth = 0, drawableheight = 0;
  SDL_GL_GetDrawableSize(window, &drawablewidth, &drawableheight);
  // The video layer counts window pixels as framebuffer pixels. A 1280 x 720 request that yields a
  // 2560 x 1440 drawable is therefore refused, before any context is made.
  if (drawablewidth != width || drawableheight != height) return TGLOpenResult::nopixelformat;
  context = SDL_GL_CreateContext(window);
  if (!context) return TGLOpenResult::nocontext;
  if (SDL_GL_MakeCurrent(window, context) != 0) return TGLOpenResult::notcurrent;
  SDL_ShowCursor(SDL_DISABLE);
  SDL_DisableScreenSaver();
  return TGLOpenResult::ok;
}

void GL_ShowWindow() {
  if (!window) return;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
}

void GL_SwapWindow() {
  if (window) SDL_GL_SwapWindow(window);
}

void GL_PumpEvents() {
  if (window) SDL_PumpEvents();
}

bool GL_ReleaseContext() {
  // Having no context counts as released, so a start-up that failed before creating one gives no
  // warning.
  if (!context) return true;
  const bool released = SDL_GL_MakeCurrent(window, nullptr) == 0;
  SDL_GL_DeleteContext(context);
  context = nullptr;
  return released;
}

void GL_CloseWindow() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  // SDL counts subsystem starts, so the flag pairs one successful start with one quit, and a
  // repeated close does nothing.
  if (videostarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videostarted = false;
}
