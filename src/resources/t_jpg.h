// JPEG pictures: decoded by libjpeg into a BMP in memory, read by the
// registered BMP reader, then mirrored (the BMP rows run right to left).
#pragma once

#include <string_view>

#include "Base/m_stream.h"
#include "resources/t_manager.h"

class TJPGTextureManager : public TTextureManager {
 public:
  explicit TJPGTextureManager(std::string_view extension) : TTextureManager(extension) {}
  bool LoadHeader(TDStream& stream) override;
  bool LoadImage(TDStream& stream) override;

  // The intermediate BMP of the last picture.
  TDMemoryStream& Bitmap() { return bitmap_; }

 private:
  TDMemoryStream bitmap_;
  bool decoded_ = false;
};
