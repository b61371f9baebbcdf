/*
 * Loads a TGA stream into the manager's texture in two steps. LoadHeader checks the header against
 * the stream's size, sizes the texture, takes the identification and colour map, and leaves the
 * stream at the first pixel byte. LoadImage then reads the rest of the stream, and Decode turns it
 * into rows for the texture. The steps share header_, valid_ and the stream position, so LoadImage
 * must follow a successful LoadHeader with the stream left where it ended.
 */
#include "resources/t_tga.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/m_lebytes.h"
#include "resources/t_texture.h"

namespace {

constexpr int32_t kLayout8 = 0x00081008;
constexpr int32_t kLayout5 = 0x00050A05;
// A run-length packet of one pixel value stands for at most 128 pixels.
constexpr int64_t kMaxRun = 128;

enum class TTgaKind { kRead, kSkip, kRefuse };

// What the image step does with a file of this type and depth: read its
// pixels, answer true without reading them, or refuse it.
TTgaKind Kind(int32_t type, int32_t depth, int32_t entrybits) {
  if (depth == 8) {
    // Other 8-bit types are skipped, not refused: LoadHeader still sizes the texture for them, and
    // LoadImage answers true with no pixels set.
    if (type != 1 && type != 9) return TTgaKind::kSkip;
    const bool mapped = entrybits == 15 || entrybits == 16 || entrybits == 24 || entrybits == 32;
    return mapped ? TTgaKind::kRead : TTgaKind::kRefuse;
  }
  if (depth == 16 || depth == 24 || depth == 32) return type == 2 || type == 10 ? TTgaKind::kRead : TTgaKind::kRefuse;
  return TTgaKind::kRefuse;
}

}  // namespace

bool TTGATextureManager::LoadHeader(TDStream& stream) {
  // Cleared first, so that after any refusal below LoadImage returns false.
  valid_ = false;
  identification_.clear();
  const int32_t size = stream.Size();
  stream.Seek(0, 0);
  if (stream.Read(header_, TGA_HEADERSIZE) != TGA_HEADERSIZE || stream.IOResult() != 0) {
    I_Warning("TTGATextureManager.LoadHeader(): no TGA header\r\n");
    return false;
  }
  const int32_t type = header_[2];
  const int32_t maplength = GetLE16(header_ + 5);
  const int32_t entrybits = header_[7];
  const int32_t width = GetLE16(header_ + 12);
  const int32_t height = GetLE16(header_ + 14);
  const int32_t depth = header_[16];
  // Entry sizes round up to whole bytes: 15 bits take (15 + 7) / 8 = 2.
  const int32_t entrybytes = (entrybits + 7) / 8;
  const int32_t pixelbytes = (depth + 7) / 8;
  if (Kind(type, depth, entrybits) == TTgaKind::kRefuse) {
    I_Warning("TTGATextureManager.LoadHeader(): TGA pictures of type %d with %d-bit pixels are not read\r\n", type,
              depth);
    return false;
  }
  const int64_t start = int64_t{TGA_HEADERSIZE} + header_[0] + int64_t{maplength} * entrybytes;
  const int64_t pixels = int64_t{width} * height;
  const int64_t left = size - start;
  // Types 9 to 11 are run-length coded. Pixels that are not read must be
  // there all the same: no picture outgrows what its file can fill.
  const bool packed = type >= 9 && type <= 11;
  // A necessary bound, not a full check: Decode still finds packed data that ends early. A packet
  // costs at least 1 + pixelbytes bytes and gives at most 128 pixels, so 256 x 256 pixels of 24
  // bits need 65536 * 4 / 128 = 2048 bytes. The products are 64-bit, since 65535 x 65535 pixels
  // overflow an int32_t.
  if (left < 0 || (packed ? pixels * (1 + pixelbytes) > left * kMaxRun : pixels * pixelbytes > left)) {
    I_Warning("TTGATextureManager.LoadHeader(): %d bytes do not hold a TGA picture of %d x %d\r\n", size,
              width, height);
    return false;
  }
  if (texture_->GetBytesPerPixel() == 0) {
    if (depth == 8) texture_->SetBytesPerPixel(1);
    else if (depth == 16) texture_->SetBytesPerPixel(2);
    else if (depth == 24 || depth == 32) texture_->SetBytesPerPixel(4);
  }
  texture_->SetWidth(width);
  texture_->SetHeight(height);
  // Both fields are read even when the pixels don't use them, a colour map in a true-colour file
  // for instance, because LoadImage takes the pixels from where the stream then stands.
  identification_.resize(header_[0]);
  stream.Read(identification_.data(), header_[0]);
  if (maplength > 0) {
    std::vector<uint8_t> map(static_cast<size_t>(maplength) * entrybytes);
    stream.Read(map.data(), static_cast<int32_t>(map.size()));
    if (entrybits == 15 || entrybits == 16) texture_->SetPalette(map.data(), maplength, 2, kLayout5);
    else if (entrybits == 24) texture_->SetPalette(map.data(), maplength, 3, kLayout8);
    else if (entrybits == 32) texture_->SetPalette(map.data(), maplength, 4, kLayout8);
  }
  stream.IOResult();
  valid_ = true;
  return true;
}

bool TTGATextureManager::Decode(const uint8_t* data, int32_t size, bool packed, int32_t pixelbytes) {
  const int32_t width = texture_->GetWidth();
  const int32_t height = texture_->GetHeight();
  // Two-byte pixels go to SetRow as 15 bits unless the texture itself has 16. The two can differ
  // because LoadHeader keeps a depth that was set earlier.
  const int32_t bits = pixelbytes == 2 && texture_->GetBitsPerPixel() != 16 ? 15 : 8 * pixelbytes;
  const int64_t rowbytes = int64_t{width} * pixelbytes;
  if (!packed) {
    if (rowbytes * height > size) return false;
    for (int32_t i = 0; i < height; i++) texture_->SetRow(0, height - 1 - i, bits, data + i * rowbytes, width);
    return true;
  }
  std::vector<uint8_t> row(static_cast<size_t>(rowbytes));
  // `filled` counts the bytes gathered in `row` and outlives the packet, so a packet may end in
  // mid-row or run across several rows.
  int64_t filled = 0;
  int32_t p = 0;
  for (int32_t i = 0; i < height;) {
    if (p >= size) return false;
    const int32_t h = data[p++];
    // The low seven bits hold the count less one, the top bit marks a repeat: 0x82 means one pixel
    // value used three times, 0x02 three separate pixels.
    const int32_t count = (h & 127) + 1;
    const bool repeat = (h & 128) != 0;
    const int32_t need = repeat ? pixelbytes : count * pixelbytes;
    if (size - p < need) return false;
    // The test on `i` cuts off a packet that runs past the last row.
    for (int32_t k = 0; k < count && i < height; k++) {
      std::memcpy(row.data() + filled, data + p + (repeat ? 0 : k * pixelbytes), static_cast<size_t>(pixelbytes));
      filled += pixelbytes;
      if (filled == rowbytes) {
        texture_->SetRow(0, height - 1 - i, bits, row.data(), width);
        filled = 0;
        i++;
      }
    }
    p += need;
  }
  return true;
}

bool TTGATextureManager::LoadImage(TDStream& stream) {
  if (!valid_) return false;
  // One header serves one image: a second call returns false until LoadHeader succeeds again.
  valid_ = false;
  const int32_t type = header_[2];
  const int32_t depth = header_[16];
  if (Kind(type, depth, header_[7]) == TTgaKind::kSkip) return true;
  const int32_t size = stream.Size() - stream.Position();
  std::vector<uint8_t> data(static_cast<size_t>(std::max(size, 0)));
  if (size > 0 && stream.Read(data.data(), size) != size) {
    stream.IOResult();
    I_Warning("TTGATextureManager.LoadImage(): the TGA picture's pixels could not be read\r\n");
    return false;
  }
  if (!Decode(data.data(), size, type == 9 || type == 10, depth / 8)) {
    I_Warning("TTGATextureManager.LoadImage(): the TGA picture's pixels end early\r\n");
    return false;
  }
  return true;
}
