// Column-post pictures drawn onto the screens: as they are, scaled from 320 x
// 200 virtual coordinates, zoomed, mirrored, half transparent, or only over
// pixels that do not hold a key colour. (x, y) is where the picture's offsets
// are anchored. Screen 0 with VideoMode 1 is drawn into the 32-bit screen
// through Palette32; everything else writes 8-bit pixels passed through
// DrawTranslation8. Every drawer clips to its target.
#pragma once

#include <cstdint>
#include <string_view>

#include "resources/v_surface.h"

// A column-post picture in memory. Without a size the caller vouches for the
// bytes; with one, nothing past them is read.
struct TPatchRef {
  const uint8_t* bytes = nullptr;
  int64_t size = -1;
  TPatchRef(const void* data) : bytes(static_cast<const uint8_t*>(data)) {}  // NOLINT: a picture pointer is a picture
  TPatchRef(const void* data, int64_t length) : bytes(static_cast<const uint8_t*>(data)), size(length) {}
};

void V_DrawPatch(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale);
void V_DrawPatch8(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale);
// Always into the 32-bit screen.
void V_DrawPatch32(int32_t x, int32_t y, TPatchRef picture, bool scale);
// The lump (static while drawn, purgeable afterwards); a missing name is fatal.
void V_DrawPatchName(int32_t x, int32_t y, int32_t screen, std::string_view name, bool scale);
void V_DrawPatchNum(int32_t x, int32_t y, int32_t screen, int32_t lump, bool scale);
// Draws only where the target pixel is not the key: colour index 0 whatever
// `colour` holds, translated on 8-bit screens, Palette32[0] on the 32-bit one.
void V_DrawPatchColorKeyed(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale,
                           int32_t colour = 0);
// The key given by index: DrawTranslation8[colour], or Palette32[colour].
void V_DrawPatchColorKeyed8(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale, int32_t colour);
void V_DrawPatchColorKeyed32(int32_t x, int32_t y, TPatchRef picture, bool scale, int32_t colour);
// 50 %: the renderer's 8-bit translucency table, or the channel average.
void V_DrawPatchTransparent(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale);
// zoom is 16.16 (1.0 is V_DrawPatch); the picture grows from its corner.
void V_DrawPatchZoomed(int32_t x, int32_t y, int32_t screen, TPatchRef picture, bool scale, int32_t zoom);
// Mirrored left to right, unscaled, 8-bit, into the screen's bytes taken as
// rows of 320.
void V_DrawPatchFlipped(int32_t x, int32_t y, int32_t screen, TPatchRef picture);

// Unscaled or scaled onto any 8-bit or 32-bit surface (stand-in buffers).
void V_DrawPatchOn(const TVSurface& target, int32_t x, int32_t y, TPatchRef picture, bool scale);

// The header of a picture; false when it holds none (short, negative size or
// column offsets past its end).
bool V_PatchSize(TPatchRef picture, int32_t& width, int32_t& height);
