/*
 * Loads a raw paletted picture as 32-bit pixels in two steps. LoadHeader reads the whole stream,
 * checks it, converts the pixels into pixels_ and sizes the texture; LoadImage then copies them
 * into the texture's block and frees the buffer. LoadHeader must therefore succeed before
 * LoadImage has anything to copy.
 */
#include "resources/t_tarno32.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/m_lebytes.h"
#include "resources/t_texture.h"

bool TTarno32TextureManager::LoadHeader(TDStream& stream) {
  pixels_.clear();
  const int32_t size = stream.Size();
  // Below 800 bytes the header and palette reads further down would run past the buffer.
  if (size < TARNO32_PIXELS) return false;
  std::vector<uint8_t> data(static_cast<size_t>(size));
  stream.Seek(0, 0);
  if (stream.Read(data.data(), size) != size || stream.IOResult() != 0) {
    I_Warning("TTarno32TextureManager.LoadHeader(): the picture could not be read\r\n");
    return false;
  }
  // The sizes are signed 16-bit values, so 0x8000 and above come out negative and are refused
  // below.
  const int32_t width = static_cast<int16_t>(GetLE16(data.data() + 2));
  const int32_t height = static_cast<int16_t>(GetLE16(data.data() + 4));
  // Two negative sizes multiply to a plausible count.
  if (width < 0 || height < 0 || int64_t{width} * height + TARNO32_PIXELS != size) {
    I_Warning("TTarno32TextureManager.LoadHeader(): %d bytes do not hold a picture of %d x %d\r\n", size,
              width, height);
    return false;
  }
  const uint8_t* palette = data.data() + TARNO32_PALETTE;
  // One value of 64 or more marks the palette as 8-bit. Otherwise each value is multiplied by 4,
  // so 63 becomes 252.
  const bool sixbit = std::all_of(palette, palette + 768, [](uint8_t v) { return v < 64; });
  const uint32_t scale = sixbit ? 4 : 1;
  uint32_t colours[256];
  for (int32_t i = 0; i < 256; i++)
    colours[i] = (palette[3 * i] * scale) << 16 | (palette[3 * i + 1] * scale) << 8 | palette[3 * i + 2] * scale;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<size_t>(width) * height);
  const uint8_t* src = data.data() + TARNO32_PIXELS;
  for (size_t i = 0; i < pixels_.size(); i++) pixels_[i] = colours[src[i]];
  texture_->SetBytesPerPixel(4);
  texture_->SetWidth(width);
  texture_->SetHeight(height);
  return true;
}

bool TTarno32TextureManager::LoadImage(TDStream&) {
  // The copy needs a block of exactly the size converted. A picture over the texture's block limit
  // has none, and its pixels are dropped.
  uint8_t* dest = texture_->GetImageData();
  if (dest && texture_->GetBytesPerPixel() == 4 && texture_->GetWidth() == width_ &&
      texture_->GetHeight() == height_)
    std::memcpy(dest, pixels_.data(), pixels_.size() * 4);
  pixels_.clear();
  pixels_.shrink_to_fit();
  return true;
}
