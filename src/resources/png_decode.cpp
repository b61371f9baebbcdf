// PNG image data: the IDAT chunks that follow each other are inflated chunk
// by chunk, row by row, unfiltered and unpacked into the header's image, pass
// by pass for Adam7.
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "Base/m_stream.h"
#include "resources/png_codec.h"
#include "resources/png_internal.h"

namespace {

// Deflate stands for at most 1032 bytes with one (258-byte matches in two
// bits each), so image data below 1/1032 of the image can never fill it.
constexpr int64_t kMaxInflateRatio = 1032;

// The data sizes of the IDAT chunks that follow each other, the first one's
// data (`size` bytes) starting at the position, by their lengths alone; a
// chunk that reaches past the end of the stream ends the run. The stream is
// left where it was.
std::vector<uint32_t> RunSizes(TDStream& stream, uint32_t size) {
  std::vector<uint32_t> sizes{size};
  const int32_t start = stream.Position();
  const int64_t end = stream.Size();
  int64_t at = int64_t{start} + size + 4;
  uint8_t head[8];
  while (end - at >= 8) {
    stream.Seek(static_cast<int32_t>(at), 0);
    if (stream.Read(head, 8) != 8 || std::memcmp(head + 4, "IDAT", 4) != 0) break;
    const uint32_t n = GetBE32(head);
    if (int64_t{n} + 4 > end - at - 8) break;
    sizes.push_back(n);
    at += 12 + int64_t{n};
  }
  stream.IOResult();
  stream.Seek(start, 0);
  return sizes;
}

// The run of IDAT chunks, read one after the other into a buffer sized once
// for the largest; the CRC of each is checked as it is read.
class TIdatReader {
 public:
  TIdatReader(TDStream& stream, const std::vector<uint32_t>& sizes) : stream_(stream), sizes_(sizes) {
    uint32_t largest = 0;
    for (uint32_t n : sizes) largest = n > largest ? n : largest;
    buffer_.resize(largest);
  }

  // Hands inflate the next chunk's data; false once the run is used up.
  bool Next(z_stream& z) {
    while (next_ < sizes_.size()) {
      const uint32_t size = sizes_[next_];
      if (next_++ > 0) stream_.Seek(8, 1);  // the chunk's length and name
      uint8_t crc[4];
      if ((size > 0 && stream_.Read(buffer_.data(), static_cast<int32_t>(size)) != static_cast<int32_t>(size)) ||
          stream_.Read(crc, 4) != 4) {
        stream_.IOResult();
        next_ = sizes_.size();
        return false;
      }
      uLong c = crc32(0L, reinterpret_cast<const Bytef*>("IDAT"), 4);
      if (size > 0) c = crc32(c, buffer_.data(), size);
      if (GetBE32(crc) != static_cast<uint32_t>(c)) crcok_ = false;
      if (size == 0) continue;
      z.next_in = buffer_.data();
      z.avail_in = size;
      return true;
    }
    return false;
  }

  // Reads what the image did not need, so that the stream ends after the run
  // and every chunk's CRC is checked.
  void Finish() {
    z_stream rest{};
    while (Next(rest)) {
    }
  }

  bool CrcOk() const { return crcok_; }

 private:
  TDStream& stream_;
  const std::vector<uint32_t>& sizes_;
  size_t next_ = 0;
  TPNGBytes buffer_;
  bool crcok_ = true;
};

const char* ZlibText(int code) {
  switch (code) {
    case Z_VERSION_ERROR: return "incompatible version (-6)";
    case Z_BUF_ERROR: return "buffer error (-5)";
    case Z_MEM_ERROR: return "insufficient memory (-4)";
    case Z_STREAM_ERROR: return "stream error (-2)";
    case Z_ERRNO: return "file error (-1)";
  }
  return "data error (-3)";  // also a stream asking for a preset dictionary
}

inline int32_t Paeth(int32_t a, int32_t b, int32_t c) {
  const int32_t p = b - c;
  const int32_t q = a - c;
  const int32_t pa = std::abs(p);
  const int32_t pb = std::abs(q);
  const int32_t pc = std::abs(p + q);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Unknown filter types are taken as none: damaged data decodes to noise.
void Unfilter(uint8_t type, uint8_t* cur, const uint8_t* prev, int32_t n, int32_t bpp) {
  switch (type) {
    case 1:
      for (int32_t i = bpp; i < n; i++) cur[i] = static_cast<uint8_t>(cur[i] + cur[i - bpp]);
      break;
    case 2:
      for (int32_t i = 0; i < n; i++) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
      break;
    case 3:
      for (int32_t i = 0; i < bpp && i < n; i++) cur[i] = static_cast<uint8_t>(cur[i] + (prev[i] >> 1));
      for (int32_t i = bpp; i < n; i++) cur[i] = static_cast<uint8_t>(cur[i] + ((cur[i - bpp] + prev[i]) >> 1));
      break;
    case 4:
      for (int32_t i = 0; i < bpp && i < n; i++) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
      for (int32_t i = bpp; i < n; i++)
        cur[i] = static_cast<uint8_t>(cur[i] + Paeth(cur[i - bpp], prev[i], prev[i - bpp]));
      break;
  }
}

void PutNibble(uint8_t* row, int32_t x, int32_t v) {
  const int32_t shift = (x & 1) ? 0 : 4;
  row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(15 << shift)) | v << shift);
}

void PutBit(uint8_t* row, int32_t x, int32_t v) {
  const int32_t shift = 7 - (x & 7);
  row[x >> 3] = static_cast<uint8_t>((row[x >> 3] & ~(1 << shift)) | v << shift);
}

// Three samples of PNG order (red first, `step` bytes apart) as blue, green, red.
inline void PutBGR(uint8_t* p, const uint8_t* s, int32_t step, const uint8_t* g) {
  p[0] = g[s[2 * step]];
  p[1] = g[s[step]];
  p[2] = g[s[0]];
}

// One unfiltered row of `count` pixels into image row y, pixel i at x0 + i * dx.
void UnpackRow(TChunkIHDR& h, const uint8_t* g, const uint8_t* s, int32_t count, int32_t x0, int32_t dx,
               int32_t y) {
  uint8_t* out = h.image.data() + static_cast<size_t>(y) * h.stride;
  uint8_t* extra = h.extra.empty() ? nullptr : h.extra.data() + static_cast<size_t>(y) * h.stride;
  uint8_t* alpha = h.alpha.empty() ? nullptr : h.alpha.data() + static_cast<size_t>(y) * h.width;
  const int32_t bd = h.bitdepth;
  switch (h.colortype) {
    case PNG_GRAY:
    case PNG_PALETTE:
      if (bd == 2 && dx == 1) {
        // Whole bytes, two 4-bit indexes each: fresh rows hold nothing to keep.
        for (int32_t i = 0; i < count; i += 4) {
          const uint8_t b = s[i >> 2];
          out[i >> 1] = static_cast<uint8_t>((b >> 6 & 3) << 4 | (b >> 4 & 3));
          if (i + 2 < count) out[(i >> 1) + 1] = static_cast<uint8_t>((b >> 2 & 3) << 4 | (b & 3));
        }
      } else if (bd == 2) {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx) PutNibble(out, x, s[i >> 2] >> (6 - 2 * (i & 3)) & 3);
      } else if (dx == 1 && bd <= 8) {
        std::memcpy(out, s, static_cast<size_t>(count * bd + 7) / 8);
      } else if (bd == 1) {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx) PutBit(out, x, s[i >> 3] >> (7 - (i & 7)) & 1);
      } else if (bd == 4) {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx) PutNibble(out, x, s[i >> 1] >> ((i & 1) ? 0 : 4) & 15);
      } else if (bd == 8) {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx) out[x] = s[i];
      } else {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx) {
          out[x] = s[2 * i];
          extra[x] = s[2 * i + 1];
        }
      }
      break;
    case PNG_RGB:
      if (bd == 8) {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx, s += 3) PutBGR(out + 3 * x, s, 1, g);
      } else {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx, s += 6) {
          PutBGR(out + 3 * x, s, 2, g);
          PutBGR(extra + 3 * x, s + 1, 2, png_identity);
        }
      }
      break;
    case PNG_GRAYALPHA:
      for (int32_t i = 0, x = x0; i < count; i++, x += dx) {
        if (bd == 8) {
          out[x] = s[2 * i];
          alpha[x] = s[2 * i + 1];
        } else {
          out[x] = s[4 * i];
          extra[x] = s[4 * i + 1];
          alpha[x] = s[4 * i + 2];
        }
      }
      break;
    case PNG_RGBALPHA:
      if (bd == 8) {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx, s += 4) {
          PutBGR(out + 3 * x, s, 1, g);
          alpha[x] = s[3];
        }
      } else {
        for (int32_t i = 0, x = x0; i < count; i++, x += dx, s += 8) {
          PutBGR(out + 3 * x, s, 2, g);
          PutBGR(extra + 3 * x, s + 1, 2, png_identity);
          alpha[x] = s[6];
        }
      }
      break;
  }
}

struct passdef_t {
  int32_t x0, y0, dx, dy;
};

const passdef_t kWhole[1] = {{0, 0, 1, 1}};
const passdef_t kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

struct passsize_t {
  int32_t width, height;
  int32_t rowbytes;  // without the filter byte
};

// Empty passes have no rows at all: their height is 0 then.
passsize_t PassSize(const TChunkIHDR& h, const passdef_t& d, int32_t fbpp) {
  const int64_t width = h.width;
  const int64_t height = h.height;
  passsize_t p;
  p.width = static_cast<int32_t>(width > d.x0 ? (width - d.x0 + d.dx - 1) / d.dx : 0);
  p.height = p.width > 0 && height > d.y0 ? static_cast<int32_t>((height - d.y0 + d.dy - 1) / d.dy) : 0;
  p.rowbytes = static_cast<int32_t>((int64_t{p.width} * fbpp + 7) / 8);
  return p;
}

int32_t Passes(const TChunkIHDR& h, const passdef_t*& passes) {
  passes = h.interlace ? kAdam7 : kWhole;
  return h.interlace ? 7 : 1;
}

// Fresh rows are not cleared: the bytes after a row's pixels, up to the
// stride, are cleared here once the pixels are in.
void ClearRowTail(TChunkIHDR& h, int32_t y) {
  const size_t used = (static_cast<size_t>(h.bitsperpixel) * h.width + 7) / 8;
  const size_t at = static_cast<size_t>(y) * h.stride;
  std::memset(h.image.data() + at + used, 0, h.stride - used);
  if (!h.extra.empty()) std::memset(h.extra.data() + at + used, 0, h.stride - used);
}

// The rows from y down that the data did not reach read as 0.
void ClearRowsFrom(TChunkIHDR& h, int32_t y) {
  const size_t at = static_cast<size_t>(y) * h.stride;
  std::memset(h.image.data() + at, 0, h.image.size() - at);
  if (!h.extra.empty()) std::memset(h.extra.data() + at, 0, h.extra.size() - at);
  const size_t alphaat = static_cast<size_t>(y) * h.width;
  if (!h.alpha.empty()) std::memset(h.alpha.data() + alphaat, 0, h.alpha.size() - alphaat);
}

// Inflates exactly `n` bytes, taking chunk after chunk; false with the error
// stored when it cannot.
bool InflateRow(z_stream& z, TIdatReader& in, uint8_t* out, int32_t n, TPNGObject& owner) {
  z.next_out = out;
  z.avail_out = static_cast<uInt>(n);
  while (z.avail_out > 0) {
    if (z.avail_in == 0 && !in.Next(z)) {
      owner.SetError(png_msg::kMissingParts);
      return false;
    }
    const int ret = inflate(&z, Z_NO_FLUSH);
    if (ret == Z_STREAM_END && z.avail_out == 0) break;
    // A buffer error with input left: no progress is possible.
    if (ret == Z_STREAM_END || (ret == Z_BUF_ERROR && z.avail_in > 0)) {
      owner.SetError(png_msg::kMissingParts);
      return false;
    }
    if (ret != Z_OK && ret != Z_BUF_ERROR) {
      owner.SetError(std::string(png_msg::kZlibError) + ZlibText(ret));
      return false;
    }
  }
  return true;
}

// Interlaced images come cleared (their passes scatter the pixels); the
// rows of the others are cleared where the data leaves them.
bool DecodeImage(TChunkIHDR& h, TPNGObject& owner, TIdatReader& in) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    owner.SetError(std::string(png_msg::kZlibError) + ZlibText(Z_MEM_ERROR));
    return false;
  }
  const int32_t fbpp = PNG_FileBitsPerPixel(h.colortype, h.bitdepth);
  const int32_t bpp = fbpp >= 8 ? fbpp / 8 : 1;
  const size_t maxrow = (static_cast<size_t>(h.width) * fbpp + 7) / 8 + 1;
  std::vector<uint8_t> buffers(2 * maxrow);
  const uint8_t* g = owner.GammaTable().data();
  const passdef_t* passes;
  const int32_t passcount = Passes(h, passes);
  bool ok = true;
  for (int32_t p = 0; ok && p < passcount; p++) {
    const passdef_t& d = passes[p];
    const passsize_t ps = PassSize(h, d, fbpp);
    uint8_t* cur = buffers.data();
    uint8_t* prev = buffers.data() + maxrow;
    std::memset(prev, 0, maxrow);
    for (int32_t r = 0; r < ps.height; r++) {
      if (!InflateRow(z, in, cur, ps.rowbytes + 1, owner)) {
        if (!h.interlace) ClearRowsFrom(h, r);
        ok = false;
        break;
      }
      Unfilter(cur[0], cur + 1, prev + 1, ps.rowbytes, bpp);
      UnpackRow(h, g, cur + 1, ps.width, d.x0, d.dx, d.y0 + r * d.dy);
      if (!h.interlace) ClearRowTail(h, r);
      std::swap(cur, prev);
    }
  }
  inflateEnd(&z);
  return ok;
}

}  // namespace

const uint8_t png_identity[256] = {
#define R4(n) n, n + 1, n + 2, n + 3
#define R16(n) R4(n), R4(n + 4), R4(n + 8), R4(n + 12)
#define R64(n) R16(n), R16(n + 16), R16(n + 32), R16(n + 48)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R16
#undef R4
};

int64_t TChunkIHDR::DataBytes() const {
  const int32_t fbpp = PNG_FileBitsPerPixel(colortype, bitdepth);
  const passdef_t* passes;
  const int32_t passcount = Passes(*this, passes);
  int64_t total = 0;
  for (int32_t p = 0; p < passcount; p++) {
    const passsize_t ps = PassSize(*this, passes[p], fbpp);
    total += int64_t{ps.height} * (ps.rowbytes + 1);
  }
  return total;
}

bool TChunkIDAT::LoadFromStream(TDStream& stream, uint32_t size) {
  if (int64_t{size} + 4 > int64_t{stream.Size()} - stream.Position()) {
    owner_->SetError(png_msg::kUnexpectedEnd);
    return false;
  }
  // The chunks named IDAT right after this one carry the rest of the stream.
  const std::vector<uint32_t> sizes = RunSizes(stream, size);
  int64_t total = 0;
  for (uint32_t n : sizes) total += n;
  TChunkIHDR* h = owner_->Header();
  const bool decode = h && h->stride > 0 && h->height > 0;
  // Memory follows the data: image data that could never fill its picture is
  // refused before the picture is allocated.
  if (decode && h->DataBytes() > total * kMaxInflateRatio) {
    owner_->SetError(png_msg::kMissingParts);
    return false;
  }
  TIdatReader in(stream, sizes);
  bool decoded = true;
  if (decode) {
    // gAMA comes after IHDR.
    if (h->colortype == PNG_GRAY || h->colortype == PNG_GRAYALPHA) owner_->BuildGrayPalette(h->bitdepth);
    h->AllocateImage(h->interlace != 0);
    decoded = DecodeImage(*h, *owner_, in);
  }
  in.Finish();
  if (!in.CrcOk()) {
    owner_->SetError(png_msg::kCRCError);
    return false;
  }
  return decoded;
}
