// The game's own full-screen pictures: a 32-byte header with the size at 2
// and 4, a 768-byte RGB palette at 32 and one palette index per pixel from
// 800. They load as 32-bit pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/t_manager.h"

constexpr int32_t TARNO32_PALETTE = 32;
constexpr int32_t TARNO32_PIXELS = 800;

class TTarno32TextureManager : public TTextureManager {
 public:
  TTarno32TextureManager() : TTextureManager(".TARNO32") {}
  // Checks the size (exactly width x height + 800 bytes) and converts every
  // pixel; a palette of 6-bit values is scaled by 4.
  bool LoadHeader(TDStream& stream) override;
  bool LoadImage(TDStream& stream) override;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};
