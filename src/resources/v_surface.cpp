/*
 * Wraps the screens and plain blocks in TVSurface values and holds the links the renderer fills
 * in. A failed request returns an empty surface, whose Valid() is false, so callers test that
 * instead of pointers. Exactly one pixel pointer is set otherwise, which is what Is32() relies on.
 */
#include "resources/v_surface.h"

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_video.h"

TRendererColourLinks V_RendererColourLinks;

TVSurface V_Surface8(int32_t screen) {
  if (screen < 0 || screen >= NUMSCREENS || !ScreenBuffers[screen]) return {};
  return {ScreenBuffers[screen], nullptr, V_GetScreenWidth(screen), V_GetScreenHeight(screen)};
}

TVSurface V_Surface32() {
  if (!ScreenBuffer32) return {};
  return {nullptr, ScreenBuffer32, V_FrameWidth(), V_FrameHeight()};
}

TVSurface V_Surface(int32_t screen) {
  if (screen == 0 && VideoMode == 1) return V_Surface32();
  return V_Surface8(screen);
}

TVSurface V_Surface8Of(uint8_t* block, int32_t width, int32_t height) {
  if (!block || width <= 0 || height <= 0) return {};
  return {block, nullptr, width, height};
}

uint8_t V_BlackIndex() {
  // The link is a pointer read on each call, so a later change of the renderer's index is
  // followed.
  if (V_RendererColourLinks.blackindex) return static_cast<uint8_t>(*V_RendererColourLinks.blackindex);
  return static_cast<uint8_t>(V_NearestColorIndex(ScreenPalette32, 0, 0, 255));
}
