// The engine's one in-memory picture: 8-bit pixels with a palette, or 16-,
// 24- or 32-bit pixels, with drawing offsets. Every picture reader fills one;
// the renderers and the 2D layer read it back as 32-bit rows or columns.
// Colours are 0x00RRGGBB unless a caller swapped them; alpha is the top byte.
#pragma once

#include <cstdint>
#include <memory>

#include "resources/t_colors.h"

// The largest image block a picture takes; bigger sizes from a file are refused.
constexpr int64_t T_MAXIMAGEBYTES = int64_t{256} << 20;

class TTexture {
 public:
  TTexture();
  TTexture(const TTexture&) = delete;
  TTexture& operator=(const TTexture&) = delete;
  virtual ~TTexture();

  virtual void SetLeftOffset(int32_t value);
  virtual void SetTopOffset(int32_t value);
  // The set value, else half the width.
  virtual int32_t GetLeftOffset() const;
  // The set value, else the height.
  virtual int32_t GetTopOffset() const;
  virtual bool HasOffsets() const;

  // Frees image and palettes; the depth stays.
  void Clear();
  // 1, 2, 3 or 4; the current depth, 0 and 5 or more are ignored. A new
  // block (zeroed) replaces the image when both dimensions are set.
  void SetBytesPerPixel(int32_t n);
  // Keep the old pixels row by row (width) or from the start (height).
  void SetWidth(int32_t w);
  void SetHeight(int32_t h);

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetBytesPerPixel() const { return bytesperpixel_; }
  int32_t GetBitsPerPixel() const { return bitsperpixel_; }
  // Pixel bytes plus the 4-byte {width, height} header.
  int32_t GetImageSize() const { return imagesize_; }
  // The block with its header, nil when there is none.
  uint8_t* GetImage() const { return image_; }
  // The top-left pixel, nil without an image.
  uint8_t* GetImageData() const { return image_ ? image_ + 4 : nullptr; }
  bool HasPalette() const { return palette_ != nullptr; }
  const uint32_t* GetPalette() const { return palette_.get(); }

  // Nearest-neighbour resampling in 16.16 steps.
  void ScaleTo(int32_t w, int32_t h);

  // layout <= 0: count 32-bit colours as they are. Otherwise, from the low
  // byte: bits per channel, bit positions of red, green and blue in each
  // little-endian entry of `stride` bytes. At most 256 entries are taken.
  void SetPalette(const void* source, int32_t count, int32_t stride, int32_t layout);
  // The palette with the tint added per channel (saturating); 0 is no tint.
  void SetTint(uint32_t colour);
  // The tinted palette, or the default palette for a picture without one.
  const uint32_t* GetTintedPalette() const;

  // Stores count pixels of `sourcebits` bits (1, 4, 8, 15, 16, 24, 32) at
  // (x, y), converted to the picture's depth; clipped to the row.
  void SetRow(int32_t x, int32_t y, int32_t sourcebits, const void* data, int32_t count);

  // count colours down column x (modulo the width), wrapping at the bottom;
  // answers count, or 0 for a depth that cannot be read.
  int32_t GetColumn32(int32_t x, int32_t count, uint32_t* dest) const;
  // count colours along row y (modulo the height), wrapping at the right.
  int32_t GetRow32(int32_t y, int32_t count, uint32_t* dest) const;
  // 8-bit pictures only, through the palette tinted with `tint`.
  bool GetColumn32Tinted(int32_t x, int32_t count, uint32_t tint, uint32_t* dest);
  bool GetRow32Tinted(int32_t y, int32_t count, uint32_t tint, uint32_t* dest);

  void ConvertTo32bit();
  // 8-bit with the grey palette; each pixel the mean of its three channels.
  void ConvertTo8bitGray();
  // Left to right; the picture becomes 32-bit.
  void Mirror();
  // Red and blue exchanged, once per picture.
  void SwapRGB();
  bool SwapPending() const { return swappending_; }
  // 32-bit; pixels equal to a transparent colour become 0, the rest opaque.
  void ApplyTransparentColors();
  // 32-bit with every alpha byte `value`.
  void SetAlpha(uint8_t value);
  // 32-bit and opaque; pure black becomes 0xFF010101 so that it is no key.
  void MakeOpaque();
  // Unless all three transparent colours are 0: 32-bit, pixels equal to one
  // of them become 0, the rest stay as they are.
  void ClearTransparentColors();
  // 32-bit, alpha from the grey values of `other` (scaled to this size;
  // `other` is changed on the way).
  void SetAlphaFromTexture(TTexture& other);
  bool HasAlpha() const { return hasalpha_; }
  void SetHasAlpha(bool value) { hasalpha_ = value; }
  uint32_t GetTransparentColor1() const { return transparent_[0]; }
  uint32_t GetTransparentColor2() const { return transparent_[1]; }
  uint32_t GetTransparentColor3() const { return transparent_[2]; }
  void SetTransparentColor1(uint32_t c) { transparent_[0] = c; }
  void SetTransparentColor2(uint32_t c) { transparent_[1] = c; }
  void SetTransparentColor3(uint32_t c) { transparent_[2] = c; }
  // Same depth, size, pixels, palette and alpha flag; nil when the copy fails.
  std::unique_ptr<TTexture> Clone() const;

 private:
  void FreeImage();
  // A block for the current size and depth, or none when a dimension is 0
  // or the block would be too large (a warning).
  uint8_t* NewBlock(int32_t w, int32_t h, int32_t& size) const;
  void SetImage(uint8_t* block, int32_t size);
  uint32_t PixelTo32(const uint8_t* p, const uint32_t* palette) const;
  void StorePixel(uint8_t* p, uint32_t value) const;
  void RefreshTint();
  // Converts to 32 bits, then each pixel becomes f(pixel).
  template <class F>
  void MapPixels32(F f);

  uint8_t* image_ = nullptr;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  int32_t imagesize_ = 0;
  uint16_t bytesperpixel_ = 0;
  uint16_t bitsperpixel_ = 0;
  TColorConverter converter_ = nullptr;
  std::unique_ptr<uint32_t[]> palette_;
  std::unique_ptr<uint32_t[]> tintedpalette_;
  uint32_t tint_ = 0;
  uint32_t transparent_[3] = {};
  bool swappending_ = true;
  bool hasalpha_ = false;
  int32_t leftoffset_ = 0;
  bool leftset_ = false;
  int32_t topoffset_ = 0;
  bool topset_ = false;
};
