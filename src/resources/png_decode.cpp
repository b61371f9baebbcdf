// PNG image data: the IDAT chunks that follow each other are gathered,
// inflated row by row, unfiltered and unpacked into the header's image, pass
// by pass for Adam7.
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "Base/m_stream.h"
#include "resources/png_codec.h"
#include "resources/png_internal.h"

namespace {

enum class TPart { kGood, kBadCRC, kEnd };

// Appends one chunk's data to `out` and checks its CRC.
TPart ReadIDAT(TDStream& stream, uint32_t size, std::vector<uint8_t>& out) {
  if (int64_t{size} + 4 > int64_t{stream.Size()} - stream.Position()) return TPart::kEnd;
  const size_t at = out.size();
  out.resize(at + size);
  uint8_t crc[4];
  if ((size > 0 && stream.Read(out.data() + at, static_cast<int32_t>(size)) != static_cast<int32_t>(size)) ||
      stream.Read(crc, 4) != 4) {
    stream.IOResult();
    out.resize(at);
    return TPart::kEnd;
  }
  uLong c = crc32(0L, reinterpret_cast<const Bytef*>("IDAT"), 4);
  if (size > 0) c = crc32(c, out.data() + at, size);
  return GetBE32(crc) == static_cast<uint32_t>(c) ? TPart::kGood : TPart::kBadCRC;
}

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
      if (bd == 2) {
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

// Inflates exactly `n` bytes; false with the error stored when it cannot.
bool InflateRow(z_stream& z, uint8_t* out, int32_t n, TPNGObject& owner) {
  z.next_out = out;
  z.avail_out = static_cast<uInt>(n);
  while (z.avail_out > 0) {
    const int ret = inflate(&z, Z_NO_FLUSH);
    if (ret == Z_OK && z.avail_out == 0) break;
    if (ret == Z_STREAM_END) {
      if (z.avail_out == 0) break;
      owner.SetError(png_msg::kMissingParts);
      return false;
    }
    if (ret == Z_BUF_ERROR || (ret == Z_OK && z.avail_in == 0)) {
      owner.SetError(png_msg::kMissingParts);
      return false;
    }
    if (ret != Z_OK) {
      owner.SetError(std::string(png_msg::kZlibError) + ZlibText(ret));
      return false;
    }
  }
  return true;
}

bool DecodeImage(TChunkIHDR& h, TPNGObject& owner, const std::vector<uint8_t>& compressed) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    owner.SetError(std::string(png_msg::kZlibError) + ZlibText(Z_MEM_ERROR));
    return false;
  }
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  const int32_t fbpp = PNG_FileBitsPerPixel(h.colortype, h.bitdepth);
  const int32_t bpp = fbpp >= 8 ? fbpp / 8 : 1;
  const int32_t width = static_cast<int32_t>(h.width);
  const int32_t height = static_cast<int32_t>(h.height);
  const size_t maxrow = (static_cast<size_t>(width) * fbpp + 7) / 8 + 1;
  std::vector<uint8_t> buffers(2 * maxrow);
  const uint8_t* g = owner.GammaTable().data();
  const passdef_t* passes = h.interlace ? kAdam7 : kWhole;
  const int32_t passcount = h.interlace ? 7 : 1;
  bool ok = true;
  for (int32_t p = 0; ok && p < passcount; p++) {
    const passdef_t& d = passes[p];
    const int32_t pw = width > d.x0 ? (width - d.x0 + d.dx - 1) / d.dx : 0;
    const int32_t ph = height > d.y0 ? (height - d.y0 + d.dy - 1) / d.dy : 0;
    if (pw == 0 || ph == 0) continue;  // empty passes have no rows at all
    const int32_t rowbytes = static_cast<int32_t>((static_cast<int64_t>(pw) * fbpp + 7) / 8);
    uint8_t* cur = buffers.data();
    uint8_t* prev = buffers.data() + maxrow;
    std::memset(prev, 0, maxrow);
    for (int32_t r = 0; r < ph; r++) {
      if (!InflateRow(z, cur, rowbytes + 1, owner)) {
        ok = false;
        break;
      }
      Unfilter(cur[0], cur + 1, prev + 1, rowbytes, bpp);
      UnpackRow(h, g, cur + 1, pw, d.x0, d.dx, d.y0 + r * d.dy);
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

bool TChunkIDAT::LoadFromStream(TDStream& stream, uint32_t size) {
  std::vector<uint8_t> compressed;
  TPart part = ReadIDAT(stream, size, compressed);
  if (part == TPart::kEnd) {
    owner_->SetError(png_msg::kUnexpectedEnd);
    return false;
  }
  bool crcok = part == TPart::kGood;
  // The chunks named IDAT right after this one carry the rest of the stream.
  for (;;) {
    uint8_t head[8];
    if (int64_t{stream.Size()} - stream.Position() < 8) break;
    if (stream.Read(head, 8) != 8) {
      stream.IOResult();
      break;
    }
    if (std::memcmp(head + 4, "IDAT", 4) != 0) {
      stream.Seek(-8, 1);
      break;
    }
    part = ReadIDAT(stream, GetBE32(head), compressed);
    if (part == TPart::kEnd) break;
    if (part == TPart::kBadCRC) crcok = false;
  }
  TChunkIHDR* h = owner_->Header();
  bool decoded = true;
  if (h && !h->image.empty()) {
    // gAMA comes after IHDR.
    if (h->colortype == PNG_GRAY || h->colortype == PNG_GRAYALPHA) owner_->BuildGrayPalette(h->bitdepth);
    decoded = DecodeImage(*h, *owner_, compressed);
  }
  if (!crcok) {
    owner_->SetError(png_msg::kCRCError);
    return false;
  }
  return decoded;
}
