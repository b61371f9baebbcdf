// JPEG pictures.
#pragma once

#include <string_view>

#include "resources/t_manager.h"

class TJPGTextureManager : public TTextureManager {
 public:
  explicit TJPGTextureManager(std::string_view extension) : TTextureManager(extension) {}
  // Not decoded yet: no JPEG picture loads.
  bool LoadHeader(TDStream&) override { return false; }
  bool LoadImage(TDStream&) override { return false; }
};
