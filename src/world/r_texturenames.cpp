/*
 * Passes the world code's texture, flat and colormap calls to one installed provider, a file-wide
 * pointer that starts as nil and that R_SetTextureNameProvider swaps. Each call tests the pointer
 * first and has a fixed fallback, so lookups without a renderer still give a result and the
 * translation setters do nothing.
 */
#include "world/r_texturenames.h"

namespace {

TTextureNameProvider* provider = nullptr;

}  // namespace

TTextureNameProvider* R_SetTextureNameProvider(TTextureNameProvider* next) {
  TTextureNameProvider* previous = provider;
  provider = next;
  return previous;
}

int32_t R_TextureNumForName(std::string_view name) {
  return provider ? provider->TextureNumForName(name) : 0;
}

int32_t R_SafeTextureNumForName(std::string_view name) {
  return provider ? provider->SafeTextureNumForName(name) : 0;
}

int32_t R_FindTextureNumForName(std::string_view name) {
  // Only the first character counts here: "-" and "-X" give 0, while an empty name gives -1 like
  // other unknown names.
  if (!provider) return !name.empty() && name[0] == '-' ? 0 : -1;
  return provider->FindTextureNumForName(name);
}

std::string R_TextureNameForNum(int32_t num) {
  return provider ? provider->TextureNameForNum(num) : "-";
}

int32_t R_FlatNumForName(std::string_view name) { return provider ? provider->FlatNumForName(name) : 0; }

std::string R_FlatNameForNum(int32_t num) { return provider ? provider->FlatNameForNum(num) : std::string(); }

int32_t R_FlatNumForLump(int32_t lump) { return provider ? provider->FlatNumForLump(lump) : 0; }

int32_t R_CustomColormapNumForName(std::string_view name) {
  return provider ? provider->CustomColormapNumForName(name) : -1;
}

void R_SetTextureTranslation(int32_t num, int32_t picture) {
  if (provider) provider->SetTextureTranslation(num, picture);
}

void R_SetFlatTranslation(int32_t num, int32_t picture) {
  if (provider) provider->SetFlatTranslation(num, picture);
}

int32_t R_TextureHeight(int32_t num) { return provider ? provider->TextureHeight(num) : 0; }
