// Writing PNG image data: each row from the top packed into PNG sample order,
// Sub-filtered, deflated, and cut into IDAT chunks of the object's maximum size.
#include <zlib.h>

#include <cstring>

#include "Base/m_stream.h"
#include "resources/png_codec.h"
#include "resources/png_internal.h"

namespace {

// Blue, green, red as three PNG samples, red first, `step` bytes apart.
inline void PutRGB(uint8_t* s, int32_t step, const uint8_t* p, const uint8_t* inv) {
  // p holds blue, green, red, so p[2] leads; inv takes the stored, gamma-corrected values back to
  // file samples.
  s[0] = inv[p[2]];
  s[step] = inv[p[1]];
  s[2 * step] = inv[p[0]];
}

// The reverse of UnpackRow for a whole row: 2-bit pixels come from 4-bit indexes, 16-bit samples
// from the image (high byte) and extra (low byte), alpha from its own plane. Gray samples skip inv
// because decoding puts their gamma into the palette, not into the pixels. s needs room for the
// full packed row.
void PackRow(const TChunkIHDR& h, const uint8_t* inv, int32_t y, uint8_t* s) {
  const uint8_t* in = h.image.data() + static_cast<size_t>(y) * h.stride;
  const uint8_t* extra = h.extra.empty() ? nullptr : h.extra.data() + static_cast<size_t>(y) * h.stride;
  const uint8_t* alpha = h.alpha.empty() ? nullptr : h.alpha.data() + static_cast<size_t>(y) * h.width;
  const int32_t w = static_cast<int32_t>(h.width);
  const int32_t bd = h.bitdepth;
  switch (h.colortype) {
    case PNG_GRAY:
    case PNG_PALETTE:
      if (bd == 2) {
        // Pixels are ORed in below and s still holds the row before, so it must start at 0.
        std::memset(s, 0, static_cast<size_t>(w + 3) / 4);
        for (int32_t x = 0; x < w; x++) {
          const int32_t v = in[x >> 1] >> ((x & 1) ? 0 : 4) & 3;
          // Four pixels 3, 1, 2, 0 are shifted by 6, 4, 2 and 0 and make 0xD8.
          s[x >> 2] = static_cast<uint8_t>(s[x >> 2] | v << (6 - 2 * (x & 3)));
        }
      } else if (bd <= 8) {
        std::memcpy(s, in, static_cast<size_t>(w * bd + 7) / 8);
      } else {
        for (int32_t x = 0; x < w; x++) {
          s[2 * x] = in[x];
          s[2 * x + 1] = extra[x];
        }
      }
      break;
    case PNG_RGB:
      for (int32_t x = 0; x < w; x++) {
        if (bd == 8) {
          PutRGB(s + 3 * x, 1, in + 3 * x, inv);
        } else {
          PutRGB(s + 6 * x, 2, in + 3 * x, inv);
          PutRGB(s + 6 * x + 1, 2, extra + 3 * x, png_identity);
        }
      }
      break;
    case PNG_GRAYALPHA:
      for (int32_t x = 0; x < w; x++) {
        if (bd == 8) {
          s[2 * x] = in[x];
          s[2 * x + 1] = alpha[x];
        } else {
          s[4 * x] = in[x];
          s[4 * x + 1] = extra[x];
          // Only 8 bits of alpha are kept; doubling the byte spreads them over 16 bits, so 255
          // becomes 65535 and 0 stays 0.
          s[4 * x + 2] = s[4 * x + 3] = alpha[x];
        }
      }
      break;
    case PNG_RGBALPHA:
      for (int32_t x = 0; x < w; x++) {
        if (bd == 8) {
          PutRGB(s + 4 * x, 1, in + 3 * x, inv);
          s[4 * x + 3] = alpha[x];
        } else {
          PutRGB(s + 8 * x, 2, in + 3 * x, inv);
          PutRGB(s + 8 * x + 1, 2, extra + 3 * x, png_identity);
          s[8 * x + 6] = s[8 * x + 7] = alpha[x];
        }
      }
      break;
  }
}

}  // namespace

bool TChunkIDAT::SaveToStream(TDStream& stream) {
  const TChunkIHDR* h = owner_->Header();
  // A loaded header whose image data was refused has no pixels to write.
  if (!h || (h->image.empty() && h->stride > 0 && h->height > 0)) return false;
  z_stream z{};
  if (deflateInit(&z, owner_->compressionlevel) != Z_OK) return false;
  const int32_t fbpp = PNG_FileBitsPerPixel(h->colortype, h->bitdepth);
  // Sub looks back one whole pixel, or one byte where pixels are smaller than that.
  const int32_t bpp = fbpp >= 8 ? fbpp / 8 : 1;
  const size_t rowbytes = (static_cast<size_t>(h->width) * fbpp + 7) / 8;
  const uint32_t chunkmax = owner_->maxidatsize > 0 ? static_cast<uint32_t>(owner_->maxidatsize) : 65535;
  std::vector<uint8_t> raw(rowbytes);
  std::vector<uint8_t> filtered(rowbytes + 1);
  std::vector<uint8_t> out(chunkmax);
  z.next_out = out.data();
  z.avail_out = chunkmax;
  bool ok = true;
  // Feeds the input to deflate, writing each full output buffer as a chunk.
  auto pump = [&](int flush) {
    for (;;) {
      // A full buffer may leave output pending inside deflate even with no input left, so the call
      // is repeated until it leaves room. Only then does used-up input, or Z_STREAM_END when
      // finishing, end the loop.
      const int ret = deflate(&z, flush);
      if (ret == Z_STREAM_ERROR) return false;
      if (z.avail_out == 0) {
        if (!WriteChunk(stream, out.data(), chunkmax)) return false;
        z.next_out = out.data();
        z.avail_out = chunkmax;
        continue;
      }
      if (flush == Z_FINISH ? ret == Z_STREAM_END : z.avail_in == 0) return true;
    }
  };
  const uint8_t* inv = owner_->InverseGammaTable().data();
  for (uint32_t y = 0; ok && y < h->height; y++) {
    PackRow(*h, inv, static_cast<int32_t>(y), raw.data());
    filtered[0] = 1;
    // Differences wrap modulo 256: 5 after 10 is stored as 251, and Unfilter gets 251 + 10 = 261,
    // kept as 5. raw stays unfiltered so that raw[i - bpp] is the true neighbour.
    for (size_t i = 0; i < rowbytes; i++)
      filtered[1 + i] = static_cast<uint8_t>(raw[i] - (i >= static_cast<size_t>(bpp) ? raw[i - bpp] : 0));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    ok = pump(Z_NO_FLUSH);
  }
  if (ok) ok = pump(Z_FINISH);
  // The last chunk is shorter; nothing is written here if the data ended exactly with a full
  // chunk.
  if (ok && z.avail_out < chunkmax) ok = WriteChunk(stream, out.data(), chunkmax - z.avail_out);
  deflateEnd(&z);
  return ok;
}
