// Raw PNG bytes for the picture tests, built with zlib alone so that the
// codec is never checked against itself.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Base/m_stream.h"

inline void AppendBE32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; i--) out += static_cast<char>((v >> (8 * i)) & 255);
}

inline std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

// One chunk: length, name, data, CRC over name and data.
inline std::string PngChunk(std::string_view name, std::string_view data) {
  std::string out;
  AppendBE32(out, static_cast<uint32_t>(data.size()));
  out.append(name);
  out.append(data);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  AppendBE32(out, static_cast<uint32_t>(crc));
  return out;
}

inline std::string IhdrData(uint32_t w, uint32_t h, int bitdepth, int colortype, int interlace = 0) {
  std::string d;
  AppendBE32(d, w);
  AppendBE32(d, h);
  d += static_cast<char>(bitdepth);
  d += static_cast<char>(colortype);
  d += '\0';
  d += '\0';
  d += static_cast<char>(interlace);
  return d;
}

inline std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// A non-interlaced PNG whose rows (each with its filter byte) are given raw;
// `before` and `after` go around the IDAT chunk.
inline std::string SimplePng(const std::string& ihdr, const std::string& rows, const std::string& before = "",
                             const std::string& after = "") {
  return PngSignature() + PngChunk("IHDR", ihdr) + before + PngChunk("IDAT", Deflate(rows)) + after +
         PngChunk("IEND", "");
}

// Rows of 8-bit RGB, filter none: `pixels` holds width x height 0xRRGGBB values.
inline std::string RgbRows(int w, int h, const uint32_t* pixels) {
  std::string rows;
  for (int y = 0; y < h; y++) {
    rows += '\0';
    for (int x = 0; x < w; x++) {
      const uint32_t c = pixels[y * w + x];
      rows += static_cast<char>(c >> 16);
      rows += static_cast<char>(c >> 8);
      rows += static_cast<char>(c);
    }
  }
  return rows;
}

// A stream over the bytes of a string the caller keeps alive.
class TBytesStream : public TAttachableMemoryStream {
 public:
  explicit TBytesStream(std::string& bytes) : TAttachableMemoryStream(bytes.data(), static_cast<int32_t>(bytes.size())) {}
};
