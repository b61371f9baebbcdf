// The headless presentation: every frame is copied, so tests can read what
// reached the screen.
#include <algorithm>

#include "Base/platform/i_videoout.h"
#include "Base/platform/i_window.h"

namespace {

// A side border and a caption, as a window manager would draw them.
constexpr int32_t SIDEBORDER = 4;
constexpr int32_t CAPTION = 24;

TDummyVideoState StartState();
// The one state behind both the backend's functions and the tests that inspect it.
TDummyVideoState state = StartState();

TDummyVideoState StartState() {
  TDummyVideoState start;
  start.modes = {{320, 200, 32}, {640, 480, 32}, {800, 600, 32}, {1024, 768, 32}};
  return start;
}

bool Open(std::string&) {
  state.open = true;
  return true;
}

// Clearing the texture size makes Present refuse any real frame until SetTexture runs again; the
// last copied frame stays readable.
void Close() {
  state.open = false;
  state.texturewidth = state.textureheight = 0;
}

// Returns false past the last mode and leaves the outputs untouched, so a caller can count up from
// 0 until it fails.
bool DisplayMode(int32_t index, int32_t& width, int32_t& height, int32_t& bitsperpixel) {
  if (index < 0 || index >= static_cast<int32_t>(state.modes.size())) return false;
  width = state.modes[index].width;
  height = state.modes[index].height;
  bitsperpixel = state.modes[index].bitsperpixel;
  return true;
}

void DesktopSize(int32_t& width, int32_t& height) {
  int w = 0, h = 0;
  I_PlatformDesktopSize(w, h);
  width = w;
  height = h;
}

// Mode 0 replaces the requested size with the desktop's. Only mode 2 has a frame: x and y are its
// outer corner, and the stored position is the client area's, so 100, 50 becomes 104, 74.
bool SetWindowMode(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height) {
  state.windowmode = mode;
  if (mode == 0) DesktopSize(width, height);
  state.windowx = mode == 2 ? x + SIDEBORDER : 0;
  state.windowy = mode == 2 ? y + CAPTION : 0;
  state.outputwidth = width;
  state.outputheight = height;
  return true;
}

bool SetTexture(int32_t width, int32_t height) {
  state.texturewidth = width;
  state.textureheight = height;
  return true;
}

// The size must match the last SetTexture; a refused frame changes neither the stored copy nor the
// count.
bool Present(const uint32_t* pixels, int32_t width, int32_t height, bool vsync) {
  if (width != state.texturewidth || height != state.textureheight) return false;
  state.frame.assign(pixels, pixels + int64_t(width) * height);
  state.framewidth = width;
  state.frameheight = height;
  state.lastvsync = vsync;
  state.presents++;
  return true;
}

// Undoes the offset added by SetWindowMode: 104, 74 gives 100, 50 again.
void WindowPosition(int32_t& x, int32_t& y) {
  x = state.windowmode == 2 ? state.windowx - SIDEBORDER : 0;
  y = state.windowmode == 2 ? state.windowy - CAPTION : 0;
}

// Totals over both sides: 8 wide, and 28 high for the caption plus the bottom border.
void BorderSize(int32_t& width, int32_t& height) {
  width = state.windowmode == 2 ? 2 * SIDEBORDER : 0;
  height = state.windowmode == 2 ? CAPTION + SIDEBORDER : 0;
}

void ClientPosition(int32_t& x, int32_t& y) {
  x = state.windowx;
  y = state.windowy;
}

const TVideoBackend dummybackend = {Open,       Close,   DisplayMode,    DesktopSize,
                                    SetWindowMode, SetTexture, Present, WindowPosition,
                                    BorderSize, ClientPosition};

}  // namespace

const TVideoBackend* I_DummyVideoBackend() { return &dummybackend; }

TDummyVideoState& I_DummyVideo() { return state; }

// Assigns in place, so references from I_DummyVideo stay valid and see the starting values.
void I_ResetDummyVideo() { state = StartState(); }
