// A texture name provider that knows no names; tests give it the texture
// heights they need.
#pragma once

#include <string>
#include <string_view>

#include "world/r_texturenames.h"

class TStubTextureNames : public TTextureNameProvider {
 public:
  int32_t TextureNumForName(std::string_view) override { return 0; }
  int32_t SafeTextureNumForName(std::string_view) override { return 0; }
  int32_t FindTextureNumForName(std::string_view) override { return -1; }
  std::string TextureNameForNum(int32_t) override { return "-"; }
  int32_t FlatNumForName(std::string_view) override { return 0; }
  int32_t FlatNumForLump(int32_t) override { return 0; }
  int32_t CustomColormapNumForName(std::string_view) override { return -1; }
};
