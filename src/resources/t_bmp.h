// Windows bitmaps: 1-, 4-, 8- and 24-bit, uncompressed or RLE8.
#pragma once

#include <cstdint>

#include "resources/t_manager.h"

constexpr int32_t BMP_HEADERSIZE = 54;  // file header and information header

class TBMPTextureManager : public TTextureManager {
 public:
  TBMPTextureManager() : TTextureManager(".BMP") {}
  // Sizes the picture (1 byte per pixel up to 8 bits, else 4, unless the
  // picture has a depth already) and takes the colour table as its palette.
  // Kinds that are not read (16 and 32 bits, other compressions) and data
  // that cannot fill the picture are refused before it is sized.
  bool LoadHeader(TDStream& stream) override;
  // Rows bottom-up (top-down for a negative height).
  bool LoadImage(TDStream& stream) override;

 private:
  bool ReadRLE8(const uint8_t* data, int32_t size);
  void StoreRow(int32_t filerow, int32_t x, const uint8_t* pixels, int32_t count);

  uint8_t header_[BMP_HEADERSIZE] = {};
  bool valid_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool topdown_ = false;
  int32_t bitcount_ = 0;
  int32_t compression_ = 0;
  int32_t dataoffset_ = 0;
  // Entries past those a file gives keep what an earlier file left.
  uint8_t colourtable_[1024] = {};
};
