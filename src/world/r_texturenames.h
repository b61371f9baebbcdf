// The renderer's texture and flat names as the map loaders and the play code
// see them. The renderer (software or OpenGL, one implementation for both)
// installs its provider at start-up; the world library never includes a
// renderer header. Without a provider every name is unknown: texture numbers
// 0, flat number 0, no colormaps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TTextureNameProvider {
 public:
  virtual ~TTextureNameProvider() = default;
  // Fatal "R_TextureNumForName(): %s not found!" when missing.
  virtual int32_t TextureNumForName(std::string_view name) = 0;
  // "-" gives 0; a missing name gives 0 with the warning
  // "R_SafeTextureNumForName(): %s not found.", silent for a colormap's name.
  virtual int32_t SafeTextureNumForName(std::string_view name) = 0;
  // -1 when missing; names starting with "-" give 0.
  virtual int32_t FindTextureNumForName(std::string_view name) = 0;
  // 0 gives "-", ~colormap gives the colormap's name.
  virtual std::string TextureNameForNum(int32_t num) = 0;
  // Flat markers first, then any lump, then "-NO-FLAT"; fatal
  // "R_FlatNumForName(): %s not found!" when nothing fits.
  virtual int32_t FlatNumForName(std::string_view name) = 0;
  // The name of flat number num; "" when there is none.
  virtual std::string FlatNameForNum(int32_t) { return std::string(); }
  // Fatal "R_FlatNumForLump(): Invalid lump = %d" for a bad lump.
  virtual int32_t FlatNumForLump(int32_t lump) = 0;
  // Index by upper-cased name, -1 when there is none.
  virtual int32_t CustomColormapNumForName(std::string_view name) = 0;
  // Animations: texture (flat) number num is drawn with picture number picture.
  virtual void SetTextureTranslation(int32_t, int32_t) {}
  virtual void SetFlatTranslation(int32_t, int32_t) {}
  // The texture's height, fixed point; 0 for none.
  virtual int32_t TextureHeight(int32_t) { return 0; }
};

// Installs the provider (nil: none); the caller keeps ownership. Returns the
// one it replaces.
TTextureNameProvider* R_SetTextureNameProvider(TTextureNameProvider* provider);

int32_t R_TextureNumForName(std::string_view name);
int32_t R_SafeTextureNumForName(std::string_view name);
int32_t R_FindTextureNumForName(std::string_view name);
std::string R_TextureNameForNum(int32_t num);
int32_t R_FlatNumForName(std::string_view name);
std::string R_FlatNameForNum(int32_t num);
int32_t R_FlatNumForLump(int32_t lump);
int32_t R_CustomColormapNumForName(std::string_view name);
void R_SetTextureTranslation(int32_t num, int32_t picture);
void R_SetFlatTranslation(int32_t num, int32_t picture);
int32_t R_TextureHeight(int32_t num);
