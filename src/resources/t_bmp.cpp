/*
 * Reads a Windows bitmap into the texture the manager points at, in two steps. LoadHeader checks
 * the 54 header bytes, sizes the texture, sets its palette and leaves depth, data offset and row
 * order in the members. LoadImage then reads the pixel bytes and hands them to StoreRow, directly
 * or by way of ReadRLE8. valid_ ties the steps together: LoadImage gives up unless a LoadHeader
 * succeeded just before, and LoadHeader needs texture_ set.
 */
#include "resources/t_bmp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/m_lebytes.h"
#include "resources/t_texture.h"

namespace {

constexpr int32_t kLayout8 = 0x00081008;
constexpr int32_t kMaxX = 65536;  // runs past this are off the picture anyway
// An RLE8 run stands for at most 255 pixels with two bytes.
constexpr int64_t kMaxRun = 255;

// Rows are padded to 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units, so
// 16 bytes. The 64-bit result can be multiplied by the height without overflow.
int64_t RowBytes(int32_t width, int32_t bitcount) { return (int64_t{width} * bitcount + 31) / 32 * 4; }

bool Uncompressed(int32_t bitcount, int32_t compression) {
  return bitcount == 1 || ((bitcount == 24 || bitcount == 8 || bitcount == 4) && compression == 0);
}

}  // namespace

bool TBMPTextureManager::LoadHeader(TDStream& stream) {
  valid_ = false;
  const int32_t size = stream.Size();
  stream.Seek(0, 0);
  if (stream.Read(header_, BMP_HEADERSIZE) != BMP_HEADERSIZE || stream.IOResult() != 0) {
    I_Warning("TBMPTextureManager.LoadHeader(): no bitmap headers\r\n");
    return false;
  }
  dataoffset_ = GetLE32(header_ + 10);
  const int64_t width = GetLE32(header_ + 18);
  int64_t height = GetLE32(header_ + 22);
  bitcount_ = GetLE16(header_ + 28);
  compression_ = GetLE32(header_ + 30);
  topdown_ = height < 0;
  // Done in 64 bits because the magnitude of -2147483648 does not fit in an int32_t.
  height = std::llabs(height);
  if (width < 0 || width > 65535 || height > 65535 || dataoffset_ < 0 || dataoffset_ > size) {
    I_Warning("TBMPTextureManager.LoadHeader(): bad bitmap of %d x %d pixels, data at %d\r\n",
              static_cast<int32_t>(width), static_cast<int32_t>(height), dataoffset_);
    return false;
  }
  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
  const bool rle8 = bitcount_ == 8 && compression_ == 1;
  if (!rle8 && !Uncompressed(bitcount_, compression_)) {
    I_Warning("TBMPTextureManager.LoadHeader(): %d-bit bitmaps of compression %d are not read\r\n", bitcount_,
              compression_);
    return false;
  }
  // Before the picture exists: the data must be able to fill it.
  const int64_t databytes = size - dataoffset_;
  // For RLE8 this is a lower bound: 640 x 480 pixels need at least 614400 / 255, so 2410 bytes.
  // Uncompressed rows must be there in full, which LoadImage relies on when it steps through them.
  if (rle8 ? int64_t{width_} * height_ * 2 > databytes * kMaxRun : RowBytes(width_, bitcount_) * height_ > databytes) {
    I_Warning("TBMPTextureManager.LoadHeader(): the bitmap's rows end past its %d bytes\r\n", size);
    return false;
  }
  const bool paletted = bitcount_ == 1 || bitcount_ == 4 || bitcount_ == 8;
  if (texture_->GetBytesPerPixel() == 0) texture_->SetBytesPerPixel(paletted ? 1 : 4);
  texture_->SetWidth(width_);
  texture_->SetHeight(height_);
  if (paletted) {
    // The table lies between the headers and the pixels: data at 118 gives 64 bytes, or 16
    // entries. A short read does not refuse the file.
    const int32_t tablebytes = std::clamp(dataoffset_ - BMP_HEADERSIZE, 0, 1024);
    if (tablebytes > 0 && stream.Read(colourtable_, tablebytes) != tablebytes) stream.IOResult();
    texture_->SetPalette(colourtable_, 256, 4, kLayout8);
  }
  valid_ = true;
  return true;
}

void TBMPTextureManager::StoreRow(int32_t filerow, int32_t x, const uint8_t* pixels, int32_t count) {
  const int32_t y = topdown_ ? filerow : height_ - 1 - filerow;
  texture_->SetRow(x, y, bitcount_, pixels, count);
}

// Walks the byte pairs with y as a bottom-up picture row; height_ - 1 - y turns it back into the
// file row StoreRow expects. Data that ends early still returns true and leaves the remaining
// pixels untouched.
bool TBMPTextureManager::ReadRLE8(const uint8_t* data, int32_t size) {
  std::vector<uint8_t> run(256);
  int32_t x = 0;
  int32_t y = height_ - 1;
  int32_t p = 0;
  while (p + 1 < size && y >= 0) {
    const int32_t count = data[p];
    const int32_t value = data[p + 1];
    p += 2;
    if (count > 0) {
      std::fill(run.begin(), run.begin() + count, static_cast<uint8_t>(value));
      StoreRow(height_ - 1 - y, x, run.data(), count);
      x = std::min(x + count, kMaxX);
    } else if (value == 0) {
      y--;
      x = 0;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (p + 1 >= size) break;
      x = std::min(x + data[p], kMaxX);
      y -= data[p + 1];
      p += 2;
    } else {
      const int32_t n = std::min(value, size - p);
      StoreRow(height_ - 1 - y, x, data + p, n);
      x = std::min(x + value, kMaxX);
      // Literal pixels are padded to an even count, so 3 pixels advance p by 4.
      p += value + (value & 1);
    }
  }
  return true;
}

bool TBMPTextureManager::LoadImage(TDStream& stream) {
  if (!valid_) return false;
  // Each successful LoadHeader allows one LoadImage, even if that one fails.
  valid_ = false;
  const bool rle8 = bitcount_ == 8 && compression_ == 1;
  const int32_t size = stream.Size() - dataoffset_;
  std::vector<uint8_t> data(static_cast<size_t>(std::max(size, 0)));
  stream.Seek(dataoffset_, 0);
  if (size > 0 && stream.Read(data.data(), size) != size) {
    stream.IOResult();
    I_Warning("TBMPTextureManager.LoadImage(): the bitmap's pixels could not be read\r\n");
    return false;
  }
  if (rle8) return ReadRLE8(data.data(), size);
  const int64_t rowbytes = RowBytes(width_, bitcount_);
  for (int32_t i = 0; i < height_; i++) StoreRow(i, 0, data.data() + i * rowbytes, width_);
  return true;
}
