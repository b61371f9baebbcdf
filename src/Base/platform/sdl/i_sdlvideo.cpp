/*
 * Shows frames of 32-bit pixels in the SDL main window and sets that window's size, place and
 * full-screen state. The functions in the unnamed namespace fill the table that I_SDLVideoBackend
 * hands out, and they share one presenter. Open must succeed before Present can draw; Present
 * uploads the pixels to a texture, copies it to the renderer and shows it, making the texture
 * again when the size changes or the texture is lost. An event watch tells the presenter of device
 * resets by setting a flag.
 */
#include "Base/platform/sdl/i_sdlvideo.h"

#include <algorithm>
#include <string>

#include "Base/platform/i_videoout.h"
#include "Base/platform/sdl/i_sdlwindow.h"

bool TSDLPresenter::Open(SDL_Window* window, bool vsync) {
  // Frees what an earlier Open left, so a second call cannot leak a renderer.
  Close();
  window_ = window;
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_ = SDL_CreateRenderer(window, -1, flags);
  // Without an accelerated renderer, drawing in software still gives a picture; Open is false only
  // when both fail.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  vsync_ = vsync;
  // Stretching keeps the frame's pixels square-edged, as a blit would.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  return true;
}

void TSDLPresenter::Close() {
  // The texture goes before its renderer, since SDL_DestroyRenderer frees the renderer's textures
  // too and the pointer would then dangle.
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  window_ = nullptr;
  width_ = height_ = 0;
}

bool TSDLPresenter::SetTexture(int32_t width, int32_t height) {
  if (!renderer_) return false;
  if (texture_) SDL_DestroyTexture(texture_);
  // ARGB8888 is the byte order of 0x00RRGGBB words on little-endian machines.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                               height);
  width_ = texture_ ? width : 0;
  height_ = texture_ ? height : 0;
  lost_ = false;
  return texture_ != nullptr;
}

bool TSDLPresenter::Present(const uint32_t* pixels, int32_t width, int32_t height, bool vsync) {
  if (!renderer_) return false;
  if (lost_ || !texture_ || width != width_ || height != height_) {
    if (!SetTexture(width, height)) return false;
  }
  if (vsync != vsync_) {
    SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
    vsync_ = vsync;
  }
  // The pitch is 4 bytes a pixel with no padding between rows: a 320-pixel row is 1280 bytes.
  if (SDL_UpdateTexture(texture_, nullptr, pixels, width * 4) != 0) {
    lost_ = true;
    return false;
  }
  // No destination rectangle: the whole output, in its own (high-DPI) pixels.
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
    lost_ = true;
    return false;
  }
  SDL_RenderPresent(renderer_);
  return true;
}

namespace {

TSDLPresenter presenter;
bool watching = false;

// SDL calls this as an event is queued, possibly on another thread, so it only sets a flag and
// leaves the new texture to the next Present. SDL ignores a watch's return value.
int WatchResets(void*, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
    presenter.MarkLost();
  return 0;
}

bool Open(std::string& reason) {
  SDL_Window* window = I_SDLMainWindow();
  if (!window) {
    reason = "no main window";
    return false;
  }
  if (!presenter.Open(window, false)) {
    reason = SDL_GetError();
    return false;
  }
  // The flag keeps a second Open without a Close between from registering the watch twice.
  if (!watching) SDL_AddEventWatch(WatchResets, nullptr);
  watching = true;
  return true;
}

void Close() {
  if (watching) SDL_DelEventWatch(WatchResets, nullptr);
  watching = false;
  presenter.Close();
}

bool DisplayMode(int32_t index, int32_t& width, int32_t& height, int32_t& bitsperpixel) {
  SDL_DisplayMode mode;
  if (index < 0 || index >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, index, &mode) != 0)
    return false;
  width = mode.w;
  height = mode.h;
  // SDL calls a 4-byte pixel 24 bits: count the bytes.
  bitsperpixel = SDL_BYTESPERPIXEL(mode.format) * 8;
  return true;
}

void DesktopSize(int32_t& width, int32_t& height) {
  SDL_DisplayMode mode;
  SDL_Window* window = I_SDLMainWindow();
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (display < 0) display = 0;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 640;
    height = 480;
  }
}

// Only a window manager stretches a window to full screen (and SDL does not
// while full screen): without one the window must already lie over the
// display, at the top-left corner of its bounds.
void CoverDisplay(SDL_Window* window, int display, int width, int height) {
  SDL_Rect bounds{0, 0, width, height};
  SDL_GetDisplayBounds(display, &bounds);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
}

// Mode 1 is exclusive full screen at the given size, mode 0 covers the desktop and ignores the
// size, and other values give a bordered window whose outer corner is at x, y.
bool SetWindowMode(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height) {
  SDL_Window* window = I_SDLMainWindow();
  if (!window) return false;
  const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  if (mode == 1) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest;
    // SDL may offer a larger mode than asked for, so only an exact match is taken, and a refusal
    // comes before the window has been changed.
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest) || closest.w != width || closest.h != height)
      return false;
    if (SDL_SetWindowDisplayMode(window, &closest) != 0) return false;
  }
  if (SDL_SetWindowFullscreen(window, 0) != 0) return false;
  if (mode == 1 || mode == 0) {
    int32_t coverwidth = width, coverheight = height;
    if (mode == 0) DesktopSize(coverwidth, coverheight);
    CoverDisplay(window, display, coverwidth, coverheight);
    return SDL_SetWindowFullscreen(window, mode == 1 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_SetWindowResizable(window, SDL_FALSE);
  SDL_SetWindowSize(window, width, height);  // SDL sizes the client area
  // and places it too: step in by the frame.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = 0;
  // With x 100 and a left border of 8 the client area goes to 108, so the frame itself starts at
  // 100; WindowPosition undoes this sum.
  SDL_SetWindowPosition(window, x + left, y + top);
  return true;
}

bool SetTexture(int32_t width, int32_t height) { return presenter.SetTexture(width, height); }

bool Present(const uint32_t* pixels, int32_t width, int32_t height, bool vsync) {
  return presenter.Present(pixels, width, height, vsync);
}

void Borders(int& top, int& left, int& bottom, int& right) {
  top = left = bottom = right = 0;
  SDL_Window* window = I_SDLMainWindow();
  if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
}

// Under Wayland a window has no position; SDL then reports 0, 0 or an old value.
void ClientPosition(int32_t& x, int32_t& y) {
  int cx = 0, cy = 0;
  if (SDL_Window* window = I_SDLMainWindow()) SDL_GetWindowPosition(window, &cx, &cy);
  x = cx;
  y = cy;
}

void WindowPosition(int32_t& x, int32_t& y) {
  int top, left, bottom, right;
  Borders(top, left, bottom, right);
  ClientPosition(x, y);
  x -= left;
  y -= top;
}

void BorderSize(int32_t& width, int32_t& height) {
  int top, left, bottom, right;
  Borders(top, left, bottom, right);
  width = left + right;
  height = top + bottom;
}

// Filled by position, so the order must match TVideoBackend. DesktopSize, WindowPosition,
// BorderSize and ClientPosition share one signature, and the compiler would not notice a swap
// among them.
const TVideoBackend sdlbackend = {Open,       Close,   DisplayMode,    DesktopSize,
                                  SetWindowMode, SetTexture, Present, WindowPosition,
                                  BorderSize, ClientPosition};

}  // namespace

const TVideoBackend* I_SDLVideoBackend() { return &sdlbackend; }
