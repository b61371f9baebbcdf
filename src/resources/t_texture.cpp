/*
 * Holds a picture in one block, a 4-byte size header followed by rows without padding, and
 * converts between pixel depths. Changes of size or depth build a new block with NewBlock and hand
 * it to SetImage, which frees the old one. Pixels enter through SetRow, converted to the picture's
 * depth, and leave as 32-bit colours through the row and column readers. Most whole-picture
 * effects first call ConvertTo32bit and then edit the block in place. A new depth zeroes the
 * pixels, so a reader sets depth and size before it stores rows.
 */
#include "resources/t_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_mem.h"
#include "Base/mt_pool.h"

namespace {

// Low byte first: the bytes 34 12 give 0x1234. The callers keep the count at 4 or less, and 0
// bytes give 0.
uint32_t ReadLE(const uint8_t* p, int32_t bytes) {
  uint32_t v = 0;
  for (int32_t i = 0; i < bytes; i++) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

// The n-bit field at `position` as the top n bits of an 8-bit channel.
uint32_t Channel(uint32_t entry, int32_t bits, int32_t position) {
  // The field is shifted up, not stretched: a 5-bit 31 becomes 248, not 255.
  const uint32_t field = (entry >> position) & ((1u << bits) - 1);
  return (field << (8 - bits)) & 255;
}

}  // namespace

TTexture::TTexture() = default;

TTexture::~TTexture() { Clear(); }

// The flag is separate from the value because 0 and negative offsets are valid settings. Once set,
// an offset no longer follows the size, and Clear does not reset it.
void TTexture::SetLeftOffset(int32_t value) {
  leftoffset_ = value;
  leftset_ = true;
}

void TTexture::SetTopOffset(int32_t value) {
  topoffset_ = value;
  topset_ = true;
}

int32_t TTexture::GetLeftOffset() const { return leftset_ ? leftoffset_ : width_ / 2; }

int32_t TTexture::GetTopOffset() const { return topset_ ? topoffset_ : height_; }

bool TTexture::HasOffsets() const { return leftset_ && topset_; }

// MemRelease is given the block's size, so imagesize_ has to match image_ at all times; that is
// why SetImage changes both together.
void TTexture::FreeImage() {
  MemRelease(image_, imagesize_);
  imagesize_ = 0;
}

// Offsets, transparent colours, depth and converter survive, so setting a new size allocates at
// the old depth.
void TTexture::Clear() {
  FreeImage();
  palette_.reset();
  tintedpalette_.reset();
  width_ = 0;
  height_ = 0;
}

// Only builds the block; the current image stays until the caller passes the result to SetImage,
// which lets callers copy old pixels across first. A null result comes with size 0.
uint8_t* TTexture::NewBlock(int32_t w, int32_t h, int32_t& size) const {
  size = 0;
  if (w <= 0 || h <= 0) return nullptr;
  // Computed in 64 bits, since 65535 x 65535 x 4 overflows 32. Past the limit test the size fits
  // the int32_t result.
  const int64_t bytes = int64_t{w} * h * bytesperpixel_ + 4;
  if (bytes - 4 > T_MAXIMAGEBYTES) {
    I_Warning("TTexture.NewBlock(): a picture of %d x %d pixels is too large\r\n", w, h);
    return nullptr;
  }
  auto* block = static_cast<uint8_t*>(MemAlloc(bytes));
  // The dimensions are stored low byte first: a width of 320 (0x0140) is written as 40 01.
  block[0] = static_cast<uint8_t>(w);
  block[1] = static_cast<uint8_t>(w >> 8);
  block[2] = static_cast<uint8_t>(h);
  block[3] = static_cast<uint8_t>(h >> 8);
  MT_ZeroMemory(block + 4, bytes - 4);
  size = static_cast<int32_t>(bytes);
  return block;
}

// Takes ownership of the block and frees the old image, so anything still needed from the old one
// must be copied before. A null block leaves the picture without pixels.
void TTexture::SetImage(uint8_t* block, int32_t size) {
  FreeImage();
  image_ = block;
  imagesize_ = block ? size : 0;
}

// Old pixels are not converted but replaced by zeros. ConvertTo32bit and ConvertTo8bitGray
// therefore read them out before calling this.
void TTexture::SetBytesPerPixel(int32_t n) {
  if (n == bytesperpixel_ || n <= 0 || n >= 5) return;
  bytesperpixel_ = static_cast<uint16_t>(n);
  bitsperpixel_ = static_cast<uint16_t>(8 * n);
  if (n == 1) converter_ = T_ColorTo8;
  else if (n == 2) converter_ = T_ColorTo15;
  else if (n == 4) converter_ = T_ColorTo32;
  int32_t size;
  uint8_t* block = NewBlock(width_, height_, size);
  SetImage(block, size);
}

void TTexture::SetWidth(int32_t w) {
  w = std::clamp(w, 0, 65535);
  if (w == width_) return;
  const int32_t oldwidth = width_;
  width_ = static_cast<uint16_t>(w);
  // With only one dimension known there is nothing to allocate; the setter that supplies the
  // second one makes the block.
  if (height_ == 0) return;
  int32_t size;
  uint8_t* block = NewBlock(w, height_, size);
  if (block && image_) {
    const int32_t oldrow = oldwidth * bytesperpixel_;
    const int32_t newrow = w * bytesperpixel_;
    // The row pitch changes, so rows are copied one at a time. A narrower picture loses its right
    // edge, a wider one gets zeros there.
    const int32_t n = std::min(oldrow, newrow);
    for (int32_t y = 0; y < height_; y++)
      std::memcpy(block + 4 + int64_t{y} * newrow, image_ + 4 + int64_t{y} * oldrow, static_cast<size_t>(n));
  }
  SetImage(block, size);
  // A refused block resets the width, so the picture does not claim a size it has no pixels for.
  if (!block) width_ = 0;
}

void TTexture::SetHeight(int32_t h) {
  h = std::clamp(h, 0, 65535);
  if (h == height_) return;
  height_ = static_cast<uint16_t>(h);
  if (width_ == 0) return;
  int32_t size;
  uint8_t* block = NewBlock(width_, h, size);
  // The pitch is unchanged, so one copy of the smaller pixel area keeps the top rows; added rows
  // stay zero.
  if (block && image_) std::memcpy(block + 4, image_ + 4, static_cast<size_t>(std::min(size, imagesize_) - 4));
  SetImage(block, size);
  if (!block) height_ = 0;
}

void TTexture::ScaleTo(int32_t w, int32_t h) {
  if (w == width_ && h == height_) return;
  if (!image_ || w <= 0 || h <= 0) {
    SetWidth(w);
    SetHeight(h);
    return;
  }
  int32_t size;
  uint8_t* block = NewBlock(w, h, size);
  if (!block) {
    SetImage(nullptr, 0);
    width_ = 0;
    height_ = 0;
    return;
  }
  // Rounding down keeps the last source row inside the picture. From 100 rows to 200 the step is
  // 32768, half a row, so each source row is used twice.
  const uint32_t ystep = static_cast<uint32_t>(height_) * 65536u / static_cast<uint32_t>(h);
  const uint32_t xstep = static_cast<uint32_t>(width_) * 65536u / static_cast<uint32_t>(w);
  const int32_t bpp = bytesperpixel_;
  const int64_t oldrow = int64_t{width_} * bpp;
  uint8_t* dest = block + 4;
  uint32_t yfrac = 0;
  for (int32_t i = 0; i < h; i++, yfrac += ystep) {
    const uint8_t* src = image_ + 4 + (yfrac >> 16) * oldrow;
    uint32_t xfrac = 0;
    for (int32_t j = 0; j < w; j++, xfrac += xstep, dest += bpp)
      std::memcpy(dest, src + (xfrac >> 16) * bpp, static_cast<size_t>(bpp));
  }
  // The old image is the source of the loop above, so it can be replaced only now; the old
  // dimensions are needed until then too.
  SetImage(block, size);
  width_ = static_cast<uint16_t>(w);
  height_ = static_cast<uint16_t>(h);
}

// Entries from count on keep their earlier values, or 0 in a new palette. Setting a palette also
// drops the current tint.
void TTexture::SetPalette(const void* source, int32_t count, int32_t stride, int32_t layout) {
  if (!palette_) palette_ = std::make_unique<uint32_t[]>(256);
  if (!tintedpalette_) tintedpalette_ = std::make_unique<uint32_t[]>(256);
  tint_ = 0;
  count = std::clamp(count, 0, 256);
  const auto* src = static_cast<const uint8_t*>(source);
  // The stride plays no part here: the source must hold count packed 32-bit colours.
  if (layout <= 0) {
    std::memcpy(palette_.get(), src, static_cast<size_t>(count) * 4);
  } else {
    // For 3-byte entries in the order red, green, blue the layout is 0x10080008: 8 bits per
    // channel, red at bit 0, green at 8, blue at 16.
    const int32_t bits = std::clamp(layout & 255, 1, 8);
    const int32_t red = (layout >> 8) & 255;
    const int32_t green = (layout >> 16) & 255;
    const int32_t blue = (layout >> 24) & 255;
    const int32_t bytes = std::clamp(stride, 0, 4);
    for (int32_t i = 0; i < count; i++) {
      const uint32_t e = ReadLE(src + int64_t{i} * stride, bytes);
      palette_[i] = Channel(e, bits, red) << 16 | Channel(e, bits, green) << 8 | Channel(e, bits, blue);
    }
  }
  // The tinted copy follows, so a later zero tint never reads stale entries.
  std::memcpy(tintedpalette_.get(), palette_.get(), 256 * 4);
}

// The tinted colours are computed from palette_ each time, so successive tints do not add up.
void TTexture::RefreshTint() {
  if (!palette_ || !tintedpalette_) return;
  for (int32_t i = 0; i < 256; i++) tintedpalette_[i] = tint_ ? T_ColorAdd(palette_[i], tint_) : palette_[i];
}

void TTexture::SetTint(uint32_t colour) {
  // The tinted readers call this for every row or column; with an unchanged tint the 256 entries
  // are not computed again.
  if (colour == tint_) return;
  tint_ = colour;
  RefreshTint();
}

const uint32_t* TTexture::GetTintedPalette() const {
  return tintedpalette_ ? tintedpalette_.get() : T_DefaultPalette();
}

void TTexture::StorePixel(uint8_t* p, uint32_t value) const {
  for (int32_t i = 0; i < bytesperpixel_; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A start outside the picture drops the whole row, while a row that runs over the right edge is
// cut: 50 pixels at x 300 in a 320-wide picture store 20.
void TTexture::SetRow(int32_t x, int32_t y, int32_t sourcebits, const void* data, int32_t count) {
  if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  count = std::min(count, width_ - x);
  if (count <= 0) return;
  const int32_t bpp = bytesperpixel_;
  uint8_t* dest = image_ + 4 + (int64_t{y} * width_ + x) * bpp;
  const auto* src = static_cast<const uint8_t*>(data);
  // Equal depths are copied raw, so 8-bit data stays indexes and the palette is not consulted. A
  // 15-bit source never matches and goes through the converter even for a 16-bit picture.
  if (sourcebits == bitsperpixel_) {
    std::memcpy(dest, src, static_cast<size_t>(count) * bpp);
    return;
  }
  if (bpp == 1 && (sourcebits == 1 || sourcebits == 4)) {
    // Packed indexes into the picture's own palette stay indexes.
    for (int32_t i = 0; i < count; i++)
      dest[i] = sourcebits == 1 ? (src[i >> 3] >> (7 - (i & 7))) & 1
                                : static_cast<uint8_t>((i & 1) ? src[i >> 1] & 15 : src[i >> 1] >> 4);
    return;
  }
  const TColorConverter convert = converter_ ? converter_ : T_ColorTo32;
  const uint32_t* palette = palette_ ? palette_.get() : T_DefaultPalette();
  for (int32_t i = 0; i < count; i++, dest += bpp) {
    uint32_t colour;
    switch (sourcebits) {
      // The leftmost pixel is the top bit of its byte, and for 4 bits the high half: pixel 0 of
      // 0xA3 is index 10, pixel 1 is 3.
      case 1: colour = palette[(src[i >> 3] >> (7 - (i & 7))) & 1]; break;
      case 4: colour = palette[(i & 1) ? src[i >> 1] & 15 : src[i >> 1] >> 4]; break;
      case 8: colour = palette[src[i]]; break;
      case 15:
      case 16: colour = T_Color15To32(ReadLE(src + 2 * i, 2)); break;
      case 24: colour = ReadLE(src + 3 * i, 3); break;
      case 32: colour = ReadLE(src + 4 * i, 4); break;
      // An unknown source depth ends the call before the first pixel is stored.
      default: return;
    }
    StorePixel(dest, convert(colour));
  }
}

uint32_t TTexture::PixelTo32(const uint8_t* p, const uint32_t* palette) const {
  if (bytesperpixel_ == 1) return palette[*p];
  if (bytesperpixel_ == 2) return T_Color15To32(ReadLE(p, 2));
  return ReadLE(p, 4);
}

// The colours come from the untinted palette; GetColumn32Tinted is the one that applies a tint.
int32_t TTexture::GetColumn32(int32_t x, int32_t count, uint32_t* dest) const {
  if (!image_ || (bytesperpixel_ != 1 && bytesperpixel_ != 2 && bytesperpixel_ != 4)) return 0;
  const uint32_t* palette = palette_ ? palette_.get() : T_DefaultPalette();
  const int64_t pitch = int64_t{width_} * bytesperpixel_;
  // The second modulo brings negative values into range: column -1 of a 64-wide picture is 63.
  x = ((x % width_) + width_) % width_;
  const uint8_t* top = image_ + 4 + int64_t{x} * bytesperpixel_;
  // One pitch below the last row of this column, which p reaches exactly. Five pixels from a
  // height of 3 read rows 0, 1, 2, 0, 1.
  const uint8_t* end = top + pitch * height_;
  const uint8_t* p = top;
  for (int32_t i = 0; i < count; i++) {
    dest[i] = PixelTo32(p, palette);
    p += pitch;
    if (p == end) p = top;
  }
  return count;
}

int32_t TTexture::GetRow32(int32_t y, int32_t count, uint32_t* dest) const {
  if (!image_ || (bytesperpixel_ != 1 && bytesperpixel_ != 2 && bytesperpixel_ != 4)) return 0;
  const uint32_t* palette = palette_ ? palette_.get() : T_DefaultPalette();
  y = ((y % height_) + height_) % height_;
  const uint8_t* left = image_ + 4 + int64_t{y} * width_ * bytesperpixel_;
  const uint8_t* end = left + int64_t{width_} * bytesperpixel_;
  const uint8_t* p = left;
  for (int32_t i = 0; i < count; i++) {
    dest[i] = PixelTo32(p, palette);
    p += bytesperpixel_;
    if (p == end) p = left;
  }
  return count;
}

// Not const, because the tint is stored in the picture and stays until another one is set. False
// leaves dest untouched, so the caller can take another path for other depths.
bool TTexture::GetColumn32Tinted(int32_t x, int32_t count, uint32_t tint, uint32_t* dest) {
  if (bytesperpixel_ != 1 || !image_) return false;
  SetTint(tint);
  const uint32_t* palette = GetTintedPalette();
  x = ((x % width_) + width_) % width_;
  const uint8_t* top = image_ + 4 + x;
  const uint8_t* end = top + int64_t{width_} * height_;
  const uint8_t* p = top;
  for (int32_t i = 0; i < count; i++) {
    dest[i] = palette[*p];
    p += width_;
    if (p == end) p = top;
  }
  return true;
}

bool TTexture::GetRow32Tinted(int32_t y, int32_t count, uint32_t tint, uint32_t* dest) {
  if (bytesperpixel_ != 1 || !image_) return false;
  SetTint(tint);
  const uint32_t* palette = GetTintedPalette();
  y = ((y % height_) + height_) % height_;
  const uint8_t* left = image_ + 4 + int64_t{y} * width_;
  for (int32_t i = 0, x = 0; i < count; i++) {
    dest[i] = palette[left[x]];
    if (++x == width_) x = 0;
  }
  return true;
}

void TTexture::ConvertTo32bit() {
  if (bytesperpixel_ == 4) return;
  // The copy is needed because the change of depth discards the pixels; it also carries the
  // palette through which GetRow32 turns indexes into colours.
  std::unique_ptr<TTexture> source = Clone();
  SetBytesPerPixel(4);
  if (!source || !image_) return;
  uint8_t* dest = image_ + 4;
  std::vector<uint32_t> row(width_);
  for (int32_t y = 0; y < height_; y++) {
    source->GetRow32(y, width_, row.data());
    std::memcpy(dest + int64_t{y} * width_ * 4, row.data(), row.size() * 4);
  }
}

void TTexture::ConvertTo8bitGray() {
  // The grey values are collected first, since both the new depth and the grey palette would
  // destroy what they are computed from. 0xFF8000 gives (255 + 128 + 0) / 3 = 127.
  std::vector<uint8_t> grey(static_cast<size_t>(width_) * height_);
  std::vector<uint32_t> row(width_);
  if (image_)
    for (int32_t y = 0; y < height_; y++) {
      if (GetRow32(y, width_, row.data()) == 0) break;
      for (int32_t x = 0; x < width_; x++) {
        const uint32_t c = row[x];
        grey[static_cast<size_t>(y) * width_ + x] =
            static_cast<uint8_t>((((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3);
      }
    }
  SetBytesPerPixel(1);
  uint32_t palette[256];
  // Entry i is the grey of level i, so a pixel's index is its brightness: 128 shows as 0x808080.
  for (uint32_t i = 0; i < 256; i++) palette[i] = i * 0x010101u;
  SetPalette(palette, 256, 4, 0);
  if (image_) std::memcpy(image_ + 4, grey.data(), grey.size());
}

void TTexture::Mirror() {
  ConvertTo32bit();
  if (!image_) return;
  auto* p = image_ + 4;
  for (int32_t y = 0; y < height_; y++) {
    auto* row = reinterpret_cast<uint32_t*>(p + int64_t{y} * width_ * 4);
    std::reverse(row, row + width_);
  }
}

void TTexture::SwapRGB() {
  if (!swappending_) return;
  // Cleared before the work, so a second call cannot swap the colours back.
  swappending_ = false;
  // An indexed picture keeps its pixels; swapping the palette is enough, and the tinted copy has
  // to be rebuilt from it.
  if (bytesperpixel_ == 1) {
    if (!palette_) return;
    for (int32_t i = 0; i < 256; i++) {
      const uint32_t c = palette_[i];
      palette_[i] = (c & 0xFF00FF00u) | (c & 255) << 16 | ((c >> 16) & 255);
    }
    RefreshTint();
    return;
  }
  ConvertTo32bit();
  if (!image_) return;
  uint8_t* p = image_ + 4;
  for (int64_t i = 0, n = int64_t{width_} * height_; i < n; i++, p += 4) std::swap(p[0], p[2]);
}

template <class F>
void TTexture::MapPixels32(F f) {
  // After this each pixel is 4 bytes, which the step of the loop and StorePixel rely on. When no
  // image is left, f is not called.
  ConvertTo32bit();
  if (!image_) return;
  uint8_t* p = image_ + 4;
  for (int64_t i = 0, n = int64_t{width_} * height_; i < n; i++, p += 4) StorePixel(p, f(ReadLE(p, 4)));
}

// Keys are compared with all 32 bits, so a pixel whose alpha byte differs from the key's does not
// match. With the default keys of 0, a pixel of 0 stays 0 and the rest become opaque.
void TTexture::ApplyTransparentColors() {
  const bool one = transparent_[0] == transparent_[1] && transparent_[1] == transparent_[2];
  MapPixels32([&](uint32_t c) {
    const bool clear = c == transparent_[0] || (!one && (c == transparent_[1] || c == transparent_[2]));
    return clear ? 0 : c | 0xFF000000u;
  });
}

void TTexture::SetAlpha(uint8_t value) {
  MapPixels32([value](uint32_t c) { return (c & 0x00FFFFFFu) | uint32_t(value) << 24; });
}

// The black test ignores the old alpha, so 0xFF000000 becomes 0xFF010101 as well.
void TTexture::MakeOpaque() {
  MapPixels32([](uint32_t c) { return (c & 0x00FFFFFFu) == 0 ? 0xFF010101u : c | 0xFF000000u; });
}

void TTexture::ClearTransparentColors() {
  // Returning before MapPixels32 also keeps the depth, so an indexed picture without keys stays
  // indexed.
  if (transparent_[0] == 0 && transparent_[1] == 0 && transparent_[2] == 0) return;
  MapPixels32([this](uint32_t c) {
    return c == transparent_[0] || c == transparent_[1] || c == transparent_[2] ? 0 : c;
  });
}

void TTexture::SetAlphaFromTexture(TTexture& other) {
  ConvertTo32bit();
  // Scaled to this size and reduced to one byte per pixel, the grey values line up with the pixels
  // here by a single running index.
  other.ScaleTo(width_, height_);
  other.ConvertTo8bitGray();
  // Either picture may have lost its block or size if an allocation was refused, so the sizes are
  // compared again before the copy.
  if (!image_ || !other.image_ || other.width_ != width_ || other.height_ != height_) return;
  const uint8_t* grey = other.image_ + 4;
  uint8_t* p = image_ + 4;
  for (int64_t i = 0, n = int64_t{width_} * height_; i < n; i++, p += 4) p[3] = grey[i];
  hasalpha_ = true;
}

std::unique_ptr<TTexture> TTexture::Clone() const {
  auto clone = std::make_unique<TTexture>();
  // Depth goes before size, so the block is allocated once at the right depth. The block sizes
  // must then agree before the raw copy, header included.
  clone->SetBytesPerPixel(bytesperpixel_);
  clone->SetWidth(width_);
  clone->SetHeight(height_);
  if (clone->imagesize_ != imagesize_) return nullptr;
  if (image_) std::memcpy(clone->image_, image_, static_cast<size_t>(imagesize_));
  // The untinted palette is copied and the clone starts without a tint. Offsets, transparent
  // colours and the pending swap are not carried over either.
  if (palette_) clone->SetPalette(palette_.get(), 256, 4, 0);
  clone->hasalpha_ = hasalpha_;
  return clone;
}
