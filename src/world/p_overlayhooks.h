// The script overlay's drawer operations as the script functions, actions
// and savegame reach them. The drawer sets them when it exists; while one
// is nil its call does nothing.
#pragma once

#include <cstdint>
#include <string>

struct overlayhooks_t {
  void (*Clear)();
  void (*AddPatch)(int32_t ticks, const std::string& patchname, int32_t x, int32_t y);
  void (*AddPatchStretched)(int32_t ticks, const std::string& patchname, int32_t x1, int32_t y1, int32_t x2,
                            int32_t y2);
  void (*AddPixel)(int32_t ticks, uint8_t red, uint8_t green, uint8_t blue, int32_t x, int32_t y);
  void (*AddRect)(int32_t ticks, uint8_t red, uint8_t green, uint8_t blue, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2);
  void (*AddLine)(int32_t ticks, uint8_t red, uint8_t green, uint8_t blue, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2);
  // Alignment 0 left, 1 right, 2 centre.
  void (*AddText)(int32_t ticks, const std::string& text, int32_t align, int32_t x, int32_t y);
};
extern overlayhooks_t P_OverlayHooks;
