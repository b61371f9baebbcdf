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
  // Each byte must be exactly 0 or 255, so 0x00FFFF counts two full channels and passes, 0xFF0000
  // counts one and fails, and 0xFF00FE fails at its lowest byte. The top byte is not looked at.
  int32_t full = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t b = c >> shift & 0xFF;
    if (b == 0xFF) full++;
    else if (b != 0) return false;
  }
  return full >= 2;
}

// A palette picture with an empty palette does not count as one, so both loaders send it down the
// direct-colour path.
bool IsPalette(TPNGObject& png) {
  const TChunkIHDR* h = png.Header();
  return h && h->colortype == PNG_PALETTE && png.PaletteCount() > 0;
}

bool IsEightBitPalette(TPNGObject& png) { return IsPalette(png) && png.Header()->bitdepth == 8; }

bool HasAlphaChannel(TPNGObject& png) {
  const TChunkIHDR* h = png.Header();
  return h && (h->colortype == PNG_GRAYALPHA || h->colortype == PNG_RGBALPHA);
}

// The PNG palette in engine order, 256 entries.
void EnginePalette(TPNGObject& png, uint32_t* palette) {
  // Entries past the PNG's own palette become 0, so the callers can look up any 8-bit index
  // without a range test.
  for (int32_t i = 0; i < 256; i++) palette[i] = i < png.PaletteCount() ? T_SwapRedBlue(png.PaletteColor(i)) : 0;
}

// A 32-bit picture of a palette kind: each pixel its entry's colour.
void StoreIndexedRows(TPNGObject& png, TTexture& t, const uint32_t* colors) {
  // The depth must be set before the first row: SetRow stores into the existing block, and a later
  // change of depth would replace that block with a zeroed one.
  const int32_t w = png.Width();
  std::vector<uint8_t> indexes(static_cast<size_t>(w));
  std::vector<uint32_t> row(static_cast<size_t>(w));
  t.SetBytesPerPixel(4);
  for (int32_t y = 0; y < png.Height(); y++) {
    png.GetIndexRow(y, indexes.data());
    for (int32_t x = 0; x < w; x++) row[x] = colors[indexes[x]];
    t.SetRow(0, y, 32, row.data(), w);
  }
}

// 8-bit palette kinds stay indexed, with the colours as their palette.
void StorePaletteRows(TPNGObject& png, TTexture& t, const uint32_t* colors) {
  // With the picture at 8 bits, SetRow copies each scan line as it is, so the indexes survive and
  // only the palette carries the transparent colours.
  t.SetBytesPerPixel(1);
  t.SetPalette(colors, 256, 4, 0);
  for (int32_t y = 0; y < png.Height(); y++) t.SetRow(0, y, 8, png.ScanLine(y), png.Width());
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

// The whole PNG is decoded here, and LoadImage works from png_ without touching the stream again.
// It therefore has to run first, also because it sets the size and the keys that the loaders read.
bool TPNGTextureManager::LoadHeader(TDStream& stream) {
  png_->LoadFromStream(stream);
  // A sprite keeps its key colour to itself and leaves the picture's three keys at 0, which makes
  // TTexture::ClearTransparentColors leave its pixels alone.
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

// Writes 0 for each transparent pixel or palette entry. The keys come from the picture itself,
// where LoadHeader put them.
bool TPNGTextureManager::LoadPicture() {
  TTexture& t = *texture_;
  const uint32_t keys[3] = {t.GetTransparentColor1(), t.GetTransparentColor2(), t.GetTransparentColor3()};
  // A palette's tRNS names entries, not colours: an opaque entry of the
  // transparent entry's colour stays.
  const bool palette = IsPalette(*png_);
  auto transparent = [&](uint32_t c) {
    return (!palette && c == keys[0]) || c == keys[1] || c == keys[2] ||
           (assumecommontranspantcolors && IsCommonKeyColor(c));
  };
  if (palette) {
    uint32_t colors[256];
    EnginePalette(*png_, colors);
    // Only an alpha of 0 clears an entry; one that is partly transparent keeps its colour unless
    // it matches a key.
    for (int32_t i = 0; i < 256; i++)
      if (png_->EntryAlpha(i) == 0 || transparent(colors[i])) colors[i] = 0;
    if (IsEightBitPalette(*png_)) {
      StorePaletteRows(*png_, t, colors);
      return true;
    }
    StoreIndexedRows(*png_, t, colors);
  } else {
    const int32_t w = png_->Width();
    t.SetBytesPerPixel(4);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int32_t y = 0; y < png_->Height(); y++) {
      png_->GetRow(y, row.data());
      for (uint32_t& c : row) {
        // The swap comes before the test because the keys are in engine order; a codec colour
        // would be compared with red and blue exchanged.
        c = T_SwapRedBlue(c);
        if (transparent(c)) c = 0;
      }
      t.SetRow(0, y, 32, row.data(), w);
    }
  }
  // The matching pixels are 0 by now, so the keys are reset and a later ClearTransparentColors
  // finds nothing to do and keeps an indexed picture indexed.
  t.SetTransparentColor1(0);
  t.SetTransparentColor2(0);
  t.SetTransparentColor3(0);
  return true;
}

// Black that should be seen is moved off 0, the value that stands for transparent here. What marks
// transparency differs by kind: the palette's alpha, the alpha channel or the key colour.
bool TPNGTextureManager::LoadSprite() {
  TTexture& t = *texture_;
  const uint32_t key = spritetransparent_;
  // The substitute must differ from the key as well as from 0, so a key of 0x010100 switches it to
  // 0x000100.
  const uint32_t nearblack = key == 0x010100 ? 0x000100 : 0x010100;
  if (IsPalette(*png_)) {
    // Entries are transparent by their tRNS alpha, whatever their colour;
    // below 8 bits they keep their colour as the key colour does elsewhere.
    const bool eightbit = IsEightBitPalette(*png_);
    uint32_t colors[256];
    EnginePalette(*png_, colors);
    for (int32_t i = 0; i < 256; i++) {
      const uint32_t c = colors[i];
      // Alpha is tested first, so a transparent black entry is never turned into near-black; the
      // other black entries are.
      colors[i] = png_->EntryAlpha(i) == 0 ? (eightbit ? 0 : c) : (c & 0xFFFFFF) == 0 ? nearblack : c;
    }
    // An 8-bit palette stays indexed only when the PNG has no alpha table; the remaining palette
    // pictures are expanded to 32 bits.
    if (eightbit && !png_->HasAlphaTable()) StorePaletteRows(*png_, t, colors);
    else StoreIndexedRows(*png_, t, colors);
    return true;
  }
  const int32_t w = png_->Width();
  std::vector<uint32_t> row(static_cast<size_t>(w));
  t.SetBytesPerPixel(4);
  const bool alpha = HasAlphaChannel(*png_);
  for (int32_t y = 0; y < png_->Height(); y++) {
    png_->GetRow(y, row.data());
    const uint8_t* a = alpha ? png_->AlphaRow(y) : nullptr;
    for (int32_t x = 0; x < w; x++) {
      const uint32_t c = T_SwapRedBlue(row[x]);
      // With an alpha channel only alpha 0 is transparent. A visible pixel that happens to have
      // the key colour would look transparent, so it becomes near-black just as black does.
      if (a) row[x] = a[x] == 0 ? 0 : (c != key && (c & 0xFFFFFF) != 0) ? c : nearblack;
      else row[x] = c == key ? c : (c & 0xFFFFFF) == 0 ? nearblack : c;
    }
    t.SetRow(0, y, 32, row.data(), w);
  }
  return true;
}
