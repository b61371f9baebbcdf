// PNG pictures through the PNG codec: transparent colours from tRNS and the
// settings for pictures, near-black in place of black for sprites.
#include "resources/t_png.h"

#include <vector>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "resources/png_codec.h"
#include "resources/t_texture.h"

namespace {

// White, yellow, magenta and cyan: each byte 0 or 255, at least two 255.
bool IsCommonKeyColor(uint32_t c) {
  int32_t full = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t b = c >> shift & 0xFF;
    if (b == 0xFF) full++;
    else if (b != 0) return false;
  }
  return full >= 2;
}

bool IsEightBitPalette(TPNGObject& png) {
  const TChunkIHDR* h = png.Header();
  return h && h->colortype == PNG_PALETTE && h->bitdepth == 8 && png.PaletteCount() > 0;
}

bool HasAlphaChannel(TPNGObject& png) {
  const TChunkIHDR* h = png.Header();
  return h && (h->colortype == PNG_GRAYALPHA || h->colortype == PNG_RGBALPHA);
}

// The PNG palette in engine order, 256 entries.
void EnginePalette(TPNGObject& png, uint32_t* palette) {
  for (int32_t i = 0; i < 256; i++) palette[i] = i < png.PaletteCount() ? T_SwapRedBlue(png.PaletteColor(i)) : 0;
}

}  // namespace

void T_RegisterPNGChunks() { PNG_RegisterChunkClasses(); }
void T_UnregisterPNGChunks() { PNG_FreeChunkClasses(); }

TPNGTextureManager::TPNGTextureManager(std::string_view extension, bool sprite)
    : TTextureManager(extension), png_(std::make_unique<TPNGObject>()), sprite_(sprite) {}

TPNGTextureManager::~TPNGTextureManager() = default;

bool TPNGTextureManager::Report() {
  const std::string error = png_->FetchLastError();
  if (error.empty()) return true;
  I_Warning("TPNGTextureManager(): %s\r\n", error);
  return false;
}

bool TPNGTextureManager::LoadHeader(TDStream& stream) {
  png_->LoadFromStream(stream);
  if (sprite_) {
    spritetransparent_ = T_SwapRedBlue(png_->TransparentColor());
    texture_->SetTransparentColor1(0);
    texture_->SetTransparentColor2(0);
    texture_->SetTransparentColor3(0);
  } else {
    texture_->SetTransparentColor1(T_SwapRedBlue(png_->TransparentColor()));
    texture_->SetTransparentColor2(static_cast<uint32_t>(pngtransparentcolor));
    texture_->SetTransparentColor3(static_cast<uint32_t>(pngtransparentcolor2));
  }
  // Without decoded pixels there is no picture to size.
  const bool image = png_->HasImage();
  texture_->SetWidth(image ? png_->Width() : 0);
  texture_->SetHeight(image ? png_->Height() : 0);
  texture_->SetLeftOffset(png_->LeftOffset());
  texture_->SetTopOffset(png_->TopOffset());
  return Report();
}

bool TPNGTextureManager::LoadImage(TDStream&) {
  if (png_->HasImage()) {
    if (sprite_) LoadSprite();
    else LoadPicture();
  }
  return Report();
}

bool TPNGTextureManager::LoadPicture() {
  TTexture& t = *texture_;
  const uint32_t keys[3] = {t.GetTransparentColor1(), t.GetTransparentColor2(), t.GetTransparentColor3()};
  auto transparent = [&](uint32_t c) {
    return c == keys[0] || c == keys[1] || c == keys[2] || (assumecommontranspantcolors && IsCommonKeyColor(c));
  };
  const int32_t w = png_->Width();
  const int32_t h = png_->Height();
  if (IsEightBitPalette(*png_)) {
    t.SetBytesPerPixel(1);
    uint32_t palette[256];
    EnginePalette(*png_, palette);
    for (uint32_t& c : palette)
      if (transparent(c)) c = 0;
    t.SetPalette(palette, 256, 4, 0);
    for (int32_t y = 0; y < h; y++) t.SetRow(0, y, 8, png_->ScanLine(y), w);
    return true;
  }
  t.SetBytesPerPixel(4);
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int32_t y = 0; y < h; y++) {
    png_->GetRow(y, row.data());
    for (uint32_t& c : row) {
      c = T_SwapRedBlue(c);
      if (transparent(c)) c = 0;
    }
    t.SetRow(0, y, 32, row.data(), w);
  }
  t.SetTransparentColor1(0);
  t.SetTransparentColor2(0);
  t.SetTransparentColor3(0);
  return true;
}

bool TPNGTextureManager::LoadSprite() {
  TTexture& t = *texture_;
  const uint32_t key = spritetransparent_;
  const uint32_t nearblack = key == 0x010100 ? 0x000100 : 0x010100;
  const int32_t w = png_->Width();
  const int32_t h = png_->Height();
  std::vector<uint32_t> row(static_cast<size_t>(w));
  if (!IsEightBitPalette(*png_)) {
    t.SetBytesPerPixel(4);
    const bool alpha = HasAlphaChannel(*png_);
    for (int32_t y = 0; y < h; y++) {
      png_->GetRow(y, row.data());
      const uint8_t* a = alpha ? png_->AlphaRow(y) : nullptr;
      for (int32_t x = 0; x < w; x++) {
        const uint32_t c = T_SwapRedBlue(row[x]);
        if (a) row[x] = a[x] == 0 ? 0 : (c != key && (c & 0xFFFFFF) != 0) ? c : nearblack;
        else row[x] = c == key ? c : (c & 0xFFFFFF) == 0 ? nearblack : c;
      }
      t.SetRow(0, y, 32, row.data(), w);
    }
    return true;
  }
  uint32_t palette[256];
  EnginePalette(*png_, palette);
  if (png_->HasAlphaTable()) {
    const auto& alpha = png_->AlphaTable();
    uint32_t mapped[256];
    for (int32_t i = 0; i < 256; i++)
      mapped[i] = alpha[i] == 0 || palette[i] == key || palette[i] == 0 ? 0 : palette[i];
    t.SetBytesPerPixel(4);
    for (int32_t y = 0; y < h; y++) {
      const uint8_t* src = png_->ScanLine(y);
      for (int32_t x = 0; x < w; x++) {
        const uint8_t i = src[x];
        const uint32_t m = mapped[i];
        row[x] = alpha[i] == 0 ? 0 : (m == key || (m & 0xFFFFFF) == 0) ? nearblack : m;
      }
      t.SetRow(0, y, 32, row.data(), w);
    }
    return true;
  }
  for (uint32_t& c : palette) c = c == key ? 0 : c == 0 ? nearblack : c;
  t.SetBytesPerPixel(1);
  t.SetPalette(palette, 256, 4, 0);
  for (int32_t y = 0; y < h; y++) t.SetRow(0, y, 8, png_->ScanLine(y), w);
  return true;
}
