// The SDL2 presenter on its own, for the benchmarks: a renderer with one
// streaming ARGB8888 texture on a window the caller owns.
#pragma once

#include <SDL.h>

#include <cstdint>

class TSDLPresenter {
 public:
  // False when SDL refuses the renderer; the reason is SDL_GetError().
  bool Open(SDL_Window* window, bool vsync);
  void Close();
  bool SetTexture(int32_t width, int32_t height);
  // Upload plus present; false when the texture is lost.
  bool Present(const uint32_t* pixels, int32_t width, int32_t height, bool vsync);
  // Render-target or device resets seen by the event watch: the texture is
  // made again before the next upload.
  void MarkLost() { lost_ = true; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool vsync_ = false;
  bool lost_ = false;
};
