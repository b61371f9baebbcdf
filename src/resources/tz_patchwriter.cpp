/*
 * Encodes pixel rectangles as column-based patches: an 8-byte header, a table of column offsets,
 * then the posts of drawn pixels. The public writers all end in WritePatch, which expects
 * column-major pixels and a test for which are drawn. Row-major pictures are transposed on the
 * way, and pictures with their own palette are first remapped to a row-major one. TPostWriter
 * turns the runs of a single column into posts. Sizes that are negative or do not fit the given
 * data yield an empty vector.
 */
#include "resources/tz_patchwriter.h"

#include <algorithm>

#include "resources/m_lebytes.h"
#include "resources/tz_bitmap.h"
#include "resources/v_nearestcolor.h"

namespace {

constexpr int32_t kMaxSide = 32767;  // sizes are int16 in the picture header
constexpr int32_t kMaxPostLength = 255;
constexpr int32_t kMaxDelta = 254;  // 255 ends a column

void PutLE16(std::vector<uint8_t>& out, int32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

int32_t GetInt16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

// Writes one column's posts. Pictures lower than 255 rows get plain absolute
// posts; beyond row 254 the tall-picture rule takes over: a post whose delta
// is not above the one before counts from that post's start row, and empty
// posts step forward where a gap is wider than one delta can say.
class TPostWriter {
 public:
  // Use a fresh writer for each column, and pass runs from top to bottom: the last start row and
  // the mode carry over between posts.
  explicit TPostWriter(std::vector<uint8_t>& out) : out_(out) {}

  // A post's length is one byte, so 600 pixels become posts of 255, 255 and 90. A count of 0
  // writes nothing, which lets callers flush without testing.
  void Run(int32_t row, const uint8_t* pixels, int32_t count) {
    while (count > 0) {
      const int32_t n = std::min(count, kMaxPostLength);
      Post(row, pixels, n);
      row += n;
      pixels += n;
      count -= n;
    }
  }
  void End() {
    out_.push_back(255);
    out_.push_back(0);
  }

 private:
  void Post(int32_t row, const uint8_t* pixels, int32_t count) {
    if (!relative_) {
      // Absolute mode lasts while rows fit in a delta and increase. The first post that fails this
      // switches the column over for good.
      if (row <= kMaxDelta && (laststart_ < 0 || row > laststart_)) {
        Put(row, pixels, count);
        laststart_ = row;
        return;
      }
      // A first run at row 300 gets an empty post at 254 and then a delta of 46. After a start at
      // 100, row 300 would need 200, which is above 100 and would read as an absolute row, so an
      // empty post goes first. After a start at 200 the delta of 100 is already low enough.
      if (laststart_ < 0) {
        // An empty anchor at the lowest absolute row.
        Put(kMaxDelta, nullptr, 0);
        laststart_ = kMaxDelta;
      } else if (row - laststart_ > laststart_) {
        // A delta of 0 is never above the last one: relative from here on.
        Put(0, nullptr, 0);
      }
      relative_ = true;
    }
    // From a start of 254 to row 600 the distance is 346: an empty post steps to 508, and 92
    // remains.
    while (row - laststart_ > kMaxDelta) {
      Put(kMaxDelta, nullptr, 0);
      laststart_ += kMaxDelta;
    }
    Put(row - laststart_, pixels, count);
    laststart_ = row;
  }

  // A post is delta, length, a pad byte, the pixels and another pad byte. Empty posts pass a null
  // pointer with count 0, which makes an empty range.
  void Put(int32_t delta, const uint8_t* pixels, int32_t count) {
    out_.push_back(static_cast<uint8_t>(delta));
    out_.push_back(static_cast<uint8_t>(count));
    out_.push_back(0);
    out_.insert(out_.end(), pixels, pixels + count);
    out_.push_back(0);
  }

  std::vector<uint8_t>& out_;
  int32_t laststart_ = -1;  // in absolute mode the start row equals the delta
  bool relative_ = false;
};

// 6-bit components times 4, anything of 64 or more as 255.
uint32_t OwnColour(const uint8_t* palette, int32_t index) {
  auto scale = [](uint8_t v) -> uint32_t { return v < 64 ? v * 4u : 255u; };
  const uint8_t* c = palette + 3 * index;
  return scale(c[0]) << 16 | scale(c[1]) << 8 | scale(c[2]);
}

// The own-palette picture as a row-major picture of the converter's colours;
// `transparent` (or -1) becomes 254 and a mapped 254 then 252.
std::vector<uint8_t> RemapOwnPalette(const uint8_t* picture, int32_t size, int32_t transparent,
                                     const uint32_t* colors32) {
  // The size is tested before the header is read, and the area is computed in 64 bits before it is
  // compared with the bytes present.
  if (size < TZ_OWNPIXELSOFFSET) return {};
  const int32_t width = GetInt16(picture + 2), height = GetInt16(picture + 4);
  if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > size - TZ_OWNPIXELSOFFSET) return {};
  uint8_t map[256];
  for (int32_t i = 0; i < 256; i++) {
    uint8_t mapped = static_cast<uint8_t>(
        V_NearestColorIndex(colors32, OwnColour(picture + TZ_OWNPALETTEOFFSET, i), 0, 255));
    // Without this, a visible pixel whose nearest colour is the transparent index would vanish
    // when the patch is written. The transparent entry itself is set afterwards, so it keeps that
    // index.
    if (transparent >= 0 && mapped == TZ_TRANSPARENT) mapped = 252;
    map[i] = i == transparent ? TZ_TRANSPARENT : mapped;
  }
  // The four size bytes are written even for a picture of no pixels, so an empty result tells the
  // callers the input was rejected.
  std::vector<uint8_t> rowmajor;
  rowmajor.reserve(4 + static_cast<size_t>(width) * height);
  PutLE16(rowmajor, width);
  PutLE16(rowmajor, height);
  const uint8_t* pixels = picture + TZ_OWNPIXELSOFFSET;
  for (int64_t i = 0; i < static_cast<int64_t>(width) * height; i++) rowmajor.push_back(map[pixels[i]]);
  return rowmajor;
}

}  // namespace

namespace {

// The picture with the pixels opaque(x, y) says are drawn.
template <typename Opaque>
std::vector<uint8_t> WritePatch(const uint8_t* pixels, int32_t width, int32_t height, int32_t topoffset,
                                int32_t leftoffset, Opaque opaque) {
  // Just the sides are checked here; the caller guarantees width * height readable pixels.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return {};
  // The special offset value means half the width from the left, so 65 gives 32, but the full
  // height from the top.
  if (leftoffset == TZ_CENTREOFFSET) leftoffset = width / 2;
  if (topoffset == TZ_CENTREOFFSET) topoffset = height;
  std::vector<uint8_t> out;
  out.reserve(8 + 4 * static_cast<size_t>(width) + static_cast<size_t>(width) * (height + 6));
  PutLE16(out, width);
  PutLE16(out, height);
  PutLE16(out, leftoffset);
  PutLE16(out, topoffset);
  // Room for the offset table must exist before the first column is appended. With two columns the
  // first one starts at 16.
  out.resize(8 + 4 * static_cast<size_t>(width));
  for (int32_t x = 0; x < width; x++) {
    // The data pointer is fetched anew for each column because appending posts may move the
    // vector.
    PutLE32(out.data() + 8 + 4 * x, static_cast<int32_t>(out.size()));
    const uint8_t* column = pixels + static_cast<size_t>(x) * height;
    TPostWriter posts(out);
    int32_t run = 0;
    for (int32_t y = 0; y < height; y++) {
      if (opaque(x, y)) {
        run++;
        continue;
      }
      // The run ended on the row above y: with rows 3 to 5 drawn and y at 6, it starts at 3 with
      // length 3.
      posts.Run(y - run, column + y - run, run);
      run = 0;
    }
    // Flushes a run that reaches the bottom row, which no undrawn pixel has closed.
    posts.Run(height - run, column + height - run, run);
    posts.End();
  }
  return out;
}

}  // namespace

std::vector<uint8_t> TZ_WritePatch(const uint8_t* pixels, int32_t width, int32_t height, int32_t topoffset,
                                   int32_t leftoffset, bool keep254) {
  // With keep254 each pixel counts as drawn, so a column is a single run.
  return WritePatch(pixels, width, height, topoffset, leftoffset, [=](int32_t x, int32_t y) {
    return keep254 || pixels[static_cast<size_t>(x) * height + y] != TZ_TRANSPARENT;
  });
}

std::vector<uint8_t> TZ_WriteMaskedPatch(const uint8_t* pixels, const uint8_t* drawn, int32_t width, int32_t height,
                                         int32_t topoffset, int32_t leftoffset) {
  // The mask has the same column-major layout as the pixels and alone decides, so pixels of value
  // 254 can be drawn.
  return WritePatch(pixels, width, height, topoffset, leftoffset,
                    [=](int32_t x, int32_t y) { return drawn[static_cast<size_t>(x) * height + y] != 0; });
}

std::vector<uint8_t> TZ_WriteRowMajorPatch(const uint8_t* picture, int32_t size, bool keep254) {
  if (size < 4) return {};
  const int32_t width = GetInt16(picture), height = GetInt16(picture + 2);
  if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > size - 4) return {};
  // Works on a copy, since the transpose changes its buffer in place and the input is const.
  std::vector<uint8_t> columns(picture + 4, picture + 4 + static_cast<size_t>(width) * height);
  TZ_TransposeBitmap(columns.data(), width, height);
  return TZ_WritePatch(columns.data(), width, height, 0, 0, keep254);
}

std::vector<uint8_t> TZ_WriteSkyPatch(const uint8_t* sky, int32_t size) {
  if (size < 4) return {};
  // Sky data names its rows first and is passed on without a transpose, as its pixels already run
  // down the columns.
  const int32_t rows = GetInt16(sky), columns = GetInt16(sky + 2);
  if (rows < 0 || columns < 0 || static_cast<int64_t>(rows) * columns > size - 4) return {};
  return TZ_WritePatch(sky + 4, columns, rows, rows, columns / 2, true);
}

std::vector<uint8_t> TZ_RemapPalettedPicture(const uint8_t* picture, int32_t size, bool keep254,
                                             const uint32_t* colors32) {
  // With -1 there is no transparent entry, so colours mapped to 254 stay 254 and keep254 decides
  // whether they are drawn.
  const std::vector<uint8_t> rowmajor = RemapOwnPalette(picture, size, -1, colors32);
  if (rowmajor.empty()) return {};
  return TZ_WriteRowMajorPatch(rowmajor.data(), static_cast<int32_t>(rowmajor.size()), keep254);
}

std::vector<uint8_t> TZ_RemapPalettedPictureMasked(const uint8_t* picture, int32_t size, int32_t transparent,
                                                   const uint32_t* colors32) {
  const std::vector<uint8_t> rowmajor = RemapOwnPalette(picture, size, transparent, colors32);
  if (rowmajor.empty()) return {};
  // Passing false leaves out the pixels the remap marked as transparent.
  return TZ_WriteRowMajorPatch(rowmajor.data(), static_cast<int32_t>(rowmajor.size()), false);
}
