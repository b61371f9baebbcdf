// Truevision TGA pictures: colour-mapped (types 1 and 9) and true-colour
// (types 2 and 10), uncompressed or run-length coded.
#pragma once

#include <cstdint>
#include <string>

#include "resources/t_manager.h"

constexpr int32_t TGA_HEADERSIZE = 18;

class TTGATextureManager : public TTextureManager {
 public:
  TTGATextureManager() : TTextureManager(".TGA") {}
  // Sizes the picture (8 bits: 1 byte per pixel, 16: 2, 24 and 32: 4, unless
  // the picture has a depth already), skips the identification field and
  // takes the colour map as the palette. Kinds that are not read, and files
  // whose data cannot fill their picture, are refused before it is sized.
  bool LoadHeader(TDStream& stream) override;
  // Rows bottom-up; the descriptor's origin bit is not looked at.
  bool LoadImage(TDStream& stream) override;

  const std::string& Identification() const { return identification_; }

 private:
  bool Decode(const uint8_t* data, int32_t size, bool packed, int32_t pixelbytes);

  uint8_t header_[TGA_HEADERSIZE] = {};
  bool valid_ = false;
  std::string identification_;
};
