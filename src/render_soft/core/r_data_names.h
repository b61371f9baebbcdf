// The renderer's answers to the world's texture and flat name questions
// (world/r_texturenames.h): texture lookups use the shared name hints, which
// never change an answer, only shorten the search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/r_texturenames.h"

class TRendererTextureNames : public TTextureNameProvider {
 public:
  int32_t TextureNumForName(std::string_view name) override;
  // A nil name (no data) warns "R_SafeTextureNumForName(): Texture name is null.".
  int32_t SafeTextureNumForName(std::string_view name) override;
  // A nil name gives -1; names longer than 8 characters name no texture.
  int32_t FindTextureNumForName(std::string_view name) override;
  // num is taken as 16-bit signed; 0 and numbers outside the tables give "-".
  std::string TextureNameForNum(int32_t num) override;
  int32_t FlatNumForName(std::string_view name) override;
  std::string FlatNameForNum(int32_t num) override;
  // Inside the flat markers the lump's own number; any other lump is
  // appended anew on every call.
  int32_t FlatNumForLump(int32_t lump) override;
  int32_t CustomColormapNumForName(std::string_view name) override;
};

// Notes which textures repeat an earlier texture's name (the first wins);
// R_InitTextures calls it.
void R_IndexTextureNames();
