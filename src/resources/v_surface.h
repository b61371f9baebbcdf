// What the copies and picture drawers write to: an 8-bit screen, the 32-bit
// screen, or a stand-in buffer of any size. Rows are `width` pixels apart.
// And what they need of the renderer, which sits above the 2D layer.
#pragma once

#include <cstdint>

struct TVSurface {
  uint8_t* pixels8 = nullptr;    // set for 8-bit surfaces
  uint32_t* pixels32 = nullptr;  // set for the 32-bit screen
  int32_t width = 0;
  int32_t height = 0;

  bool Valid() const { return (pixels8 || pixels32) && width > 0 && height > 0; }
  bool Is32() const { return pixels32 != nullptr; }
};

// Screen n as the drawers see it: the 32-bit screen for screen 0 while
// VideoMode is 1 (and the video output has one), else the 8-bit buffer. An
// invalid surface for a bad number or a layer that is down.
TVSurface V_Surface(int32_t screen);
// Screen n's 8-bit buffer whatever the video mode.
TVSurface V_Surface8(int32_t screen);
// The 32-bit screen with the frame's size.
TVSurface V_Surface32();
// An 8-bit block of width x height bytes.
TVSurface V_Surface8Of(uint8_t* block, int32_t width, int32_t height);

// The renderer's colour data the 2D layer reads; the renderer sets these at
// start-up. Unset entries have the fallbacks named beside them.
struct TRendererColourLinks {
  // The light tables, 256 bytes each; darkening uses table 16. Null: 8-bit
  // screens are not darkened.
  const uint8_t* colormaps = nullptr;
  // The 256 x 256 translucency table for a 16.16 alpha (entry old x 256 +
  // new). Null: half-transparent 8-bit drawing draws opaquely.
  const uint8_t* (*transparency8)(int32_t alpha) = nullptr;
  // The palette index nearest to black. Null: looked up in ScreenPalette32.
  const int32_t* blackindex = nullptr;
  // Halves count bytes in place, false when it declines. Null or declined:
  // the 32-bit darkening halves every byte itself, rounding up.
  bool (*halvebytes)(uint8_t* buffer, int32_t count) = nullptr;
};
extern TRendererColourLinks V_RendererColourLinks;

// The 8-bit index the renderer takes for black.
uint8_t V_BlackIndex();
