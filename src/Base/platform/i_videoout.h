// Putting frames on screen, behind one interface: an SDL2 body (a renderer
// with one streaming texture on the main window) and a headless body that
// keeps a copy of the last presented frame. The body is picked at the first
// call: the SDL2 body unless the window layer runs headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TVideoBackend {
  // Presentation on the main window; false (with the reason) when refused.
  bool (*open)(std::string& reason);
  void (*close)();
  // The display's modes one by one from 0; false past the last. Bits per
  // pixel count the bytes a pixel takes (a 24-bit colour in 4 bytes is 32).
  bool (*displaymode)(int32_t index, int32_t& width, int32_t& height, int32_t& bitsperpixel);
  // The desktop's current size.
  void (*desktopsize)(int32_t& width, int32_t& height);
  // Borderless at the desktop's size (mode 0), exclusive full screen at
  // width x height (mode 1), or a framed window whose client area is exactly
  // width x height, its outer top-left corner at x, y (mode 2). False when
  // refused.
  bool (*setwindowmode)(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height);
  // The frame texture, made again at width x height.
  bool (*settexture)(int32_t width, int32_t height);
  // Uploads width x height pixels 0x00RRGGBB and shows them stretched over the
  // whole output; false when the texture was lost (made again by the caller).
  bool (*present)(const uint32_t* pixels, int32_t width, int32_t height, bool vsync);
  // Window geometry on the screen: outer top-left corner, outer minus client
  // size, client top-left corner. 0 where the window system does not tell.
  void (*windowposition)(int32_t& x, int32_t& y);
  void (*bordersize)(int32_t& width, int32_t& height);
  void (*clientposition)(int32_t& x, int32_t& y);
};

const TVideoBackend& I_VideoBackend();
const TVideoBackend* I_SDLVideoBackend();
const TVideoBackend* I_DummyVideoBackend();
// Tests only: another body (null: pick again at the next call).
void I_SetVideoBackend(const TVideoBackend* backend);

// What the headless body knows, for tests.
struct TDummyVideoState {
  std::vector<uint32_t> frame;  // the last presented frame
  int32_t framewidth = 0;
  int32_t frameheight = 0;
  int32_t presents = 0;
  bool lastvsync = false;
  bool open = false;
  int32_t windowmode = -1;
  int32_t windowx = 0, windowy = 0;  // where the client area of mode 2 starts
  int32_t outputwidth = 0, outputheight = 0;
  int32_t texturewidth = 0, textureheight = 0;
  // The display's modes as the body reports them, in order.
  struct mode_t {
    int32_t width, height, bitsperpixel;
  };
  std::vector<mode_t> modes;
};
TDummyVideoState& I_DummyVideo();
// The headless body's starting state: a few 32-bit modes, nothing presented.
void I_ResetDummyVideo();
