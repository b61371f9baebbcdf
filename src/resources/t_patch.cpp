/*
 * Decodes column-post pictures and tests whether bytes inside a file form one. LoadHeader reads
 * the whole stream into buffer_, checks the size and the offset table and prepares a zeroed 32-bit
 * picture; LoadImage then draws the posts from buffer_ and releases it. T_IsPatchInFile walks the
 * posts in the same way without drawing, but refuses a post that LoadImage would clip. Both use a
 * fresh TPostRows for each column, because the row depends on the posts before it.
 */
#include "resources/t_patch.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "Base/mt_pool.h"
#include "resources/m_lebytes.h"
#include "resources/t_texture.h"
#include "resources/v_palette.h"

namespace {

// Rows grow only in relative mode; no valid column has more posts than this.
constexpr int32_t kMaxPosts = PATCH_MAXHEIGHT + 256;

// The cast brings back the sign: 0xFFFF becomes -1, so offsets can be negative and a size above
// 32767 fails the check for negative values.
int32_t GetLE16Signed(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

}  // namespace

int32_t TPostRows::Next(uint8_t topdelta) {
  // Deltas 10, 200, 100, 120 give rows 10, 200, 300, 420: 100 does not exceed 200, so the column
  // turns relative, and 120 is then added although it exceeds 100.
  if (first_ || (absolute_ && delta_ < topdelta)) {
    row_ = topdelta;
  } else {
    absolute_ = false;
    row_ += topdelta;
  }
  first_ = false;
  delta_ = topdelta;
  return row_;
}

bool TPatchTextureManager::LoadHeader(TDStream& stream) {
  buffer_.clear();
  const int32_t size = stream.Size();
  stream.Seek(0, 0);
  if (size < PATCH_HEADERSIZE) {
    I_Warning("TPatchTextureManager.LoadHeader(): %d bytes hold no picture header\r\n", size);
    return false;
  }
  buffer_.resize(static_cast<size_t>(size));
  if (stream.Read(buffer_.data(), size) != size || stream.IOResult() != 0) {
    I_Warning("TPatchTextureManager.LoadHeader(): the picture could not be read\r\n");
    buffer_.clear();
    return false;
  }
  const int32_t width = GetLE16Signed(buffer_.data());
  const int32_t height = GetLE16Signed(buffer_.data() + 2);
  if (width < 0 || width > PATCH_MAXWIDTH || height < 0 || height > PATCH_MAXHEIGHT) {
    I_Warning("TPatchTextureManager.LoadHeader(): bad picture size %d x %d\r\n", width, height);
    buffer_.clear();
    return false;
  }
  // With this checked, LoadImage can read every column offset without a test of its own. The width
  // limit was tested first, so the product stays small.
  if (PATCH_HEADERSIZE + 4 * width > size) {
    I_Warning("TPatchTextureManager.LoadHeader(): the column offsets of %d columns end past %d bytes\r\n",
              width, size);
    buffer_.clear();
    return false;
  }
  texture_->SetBytesPerPixel(4);
  texture_->SetWidth(width);
  texture_->SetHeight(height);
  // Pixels that no post covers keep this zero, alpha included, and so stay transparent.
  if (texture_->GetImageData())
    MT_ZeroMemory(texture_->GetImageData(), int64_t{texture_->GetImageSize()} - 4);
  return true;
}

bool TPatchTextureManager::LoadImage(TDStream&) {
  if (buffer_.empty()) return false;
  const uint8_t* b = buffer_.data();
  const int32_t size = static_cast<int32_t>(buffer_.size());
  const int32_t width = GetLE16Signed(b);
  const int32_t height = GetLE16Signed(b + 2);
  texture_->SetLeftOffset(GetLE16Signed(b + 4));
  texture_->SetTopOffset(GetLE16Signed(b + 6));
  uint8_t* pixels = texture_->GetImageData();
  // The writes below are computed from the header's size, so the picture must really have that
  // size and four bytes per pixel.
  if (pixels && texture_->GetBytesPerPixel() == 4 && texture_->GetWidth() == width &&
      texture_->GetHeight() == height) {
    V_InitPalette32Plain();
    const uint32_t* palette = PlainPalette32;
    for (int32_t x = 0; x < width; x++) {
      int32_t p = GetLE32(b + PATCH_HEADERSIZE + 4 * x);
      if (p < 0) continue;
      TPostRows rows;
      // The delta, the length and the unused byte must lie in the buffer; a column cut short ends
      // here and keeps what was drawn.
      for (int32_t posts = 0; posts < kMaxPosts && p <= size - 3 && b[p] != PATCH_POSTEND; posts++) {
        const int32_t length = b[p + 1];
        const int32_t row = rows.Next(b[p]);
        // Clips a post to the bytes left and to the rows left: 20 indexes at row 120 of a 128-row
        // picture draw 8. A row past the bottom makes the count negative and the loop does not
        // run.
        const int32_t count = std::min({length, size - (p + 3), height - row});
        for (int32_t i = 0; i < count; i++) {
          const uint32_t c = palette[b[p + 3 + i]] | 0xFF000000u;
          PutLE32(pixels + (int64_t{row + i} * width + x) * 4, static_cast<int32_t>(c));
        }
        // Moves on by the stored length, not the clipped count, so the next post is found even
        // after clipping.
        p += PATCH_POSTEXTRA + length;
      }
    }
  }
  texture_->SwapRGB();
  buffer_.clear();
  buffer_.shrink_to_fit();
  return true;
}

bool T_IsPatchInFile(TDStream& file, int32_t position, int32_t size) {
  const int32_t saved = file.Position();
  const int32_t filesize = file.Size();
  // The sum is taken in 64 bits so that a large position and size cannot wrap round and pass.
  bool valid = size >= PATCH_HEADERSIZE && position >= 0 && int64_t{position} + size <= filesize;
  std::vector<uint8_t> buffer;
  if (valid) {
    buffer.resize(static_cast<size_t>(size));
    file.Seek(position, 0);
    valid = file.Read(buffer.data(), size) == size && file.IOResult() == 0;
  }
  const uint8_t* b = buffer.data();
  const int32_t width = valid ? GetLE16Signed(b) : 0;
  const int32_t height = valid ? GetLE16Signed(b + 2) : 0;
  valid = valid && width >= 0 && width <= PATCH_MAXWIDTH && height >= 0 && height <= PATCH_MAXHEIGHT &&
          PATCH_HEADERSIZE + 4 * width <= size;
  for (int32_t x = 0; valid && x < width; x++) {
    int32_t p = GetLE32(b + PATCH_HEADERSIZE + 4 * x);
    if (p < 0 || p >= size) {
      valid = false;
      break;
    }
    TPostRows rows;
    int32_t posts = 0;
    // Reading b[p] is in bounds on every pass: p was checked before the loop and is checked again
    // after each post.
    while (valid && b[p] != PATCH_POSTEND) {
      // The post's header and data must lie in the buffer.
      if (p > size - 3 || p + PATCH_POSTEXTRA + b[p + 1] > size) {
        valid = false;
        break;
      }
      const int32_t length = b[p + 1];
      const int32_t row = rows.Next(b[p]);
      p += PATCH_POSTEXTRA + length;
      posts++;
      // Columns may be stored in any order: only the next read must lie in the buffer.
      valid = row + length - 1 < height && posts < height && p < size;
    }
  }
  file.Seek(saved, 0);
  file.IOResult();
  return valid;
}
