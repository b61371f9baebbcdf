// Picture files written here, independently of the engine's readers, and a
// lump directory holding a palette.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "lumpdir_fixture.h"
#include "pak_fixtures.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "resources/v_palette.h"

namespace picfix {

using pakfix::LE16;
using pakfix::LE32;

struct TPost {
  uint8_t topdelta;
  std::vector<uint8_t> pixels;
};

// A column-post picture; columns are stored one after the other.
inline std::string PatchBytes(int16_t width, int16_t height, int16_t left, int16_t top,
                              const std::vector<std::vector<TPost>>& columns) {
  std::string head, body;
  LE16(head, static_cast<uint16_t>(width));
  LE16(head, static_cast<uint16_t>(height));
  LE16(head, static_cast<uint16_t>(left));
  LE16(head, static_cast<uint16_t>(top));
  const size_t start = 8 + 4 * columns.size();
  for (const auto& column : columns) {
    LE32(head, static_cast<uint32_t>(start + body.size()));
    for (const TPost& post : column) {
      body += static_cast<char>(post.topdelta);
      body += static_cast<char>(post.pixels.size());
      body += '\0';
      body.append(post.pixels.begin(), post.pixels.end());
      body += '\0';
    }
    body += '\xff';
  }
  return head + body;
}

struct TTgaLayout {
  uint8_t type = 2;
  uint8_t depth = 24;
  uint16_t width = 1;
  uint16_t height = 1;
  std::string identification;
  uint16_t maplength = 0;
  uint8_t mapbits = 0;
  std::string map;
  uint8_t descriptor = 0;
  std::string pixels;
};

inline std::string TgaBytes(const TTgaLayout& t) {
  std::string out;
  out += static_cast<char>(t.identification.size());
  out += static_cast<char>(t.maplength ? 1 : 0);
  out += static_cast<char>(t.type);
  LE16(out, 0);
  LE16(out, t.maplength);
  out += static_cast<char>(t.mapbits);
  LE16(out, 0);
  LE16(out, 0);
  LE16(out, t.width);
  LE16(out, t.height);
  out += static_cast<char>(t.depth);
  out += static_cast<char>(t.descriptor);
  return out + t.identification + t.map + t.pixels;
}

// A bitmap with a colour table of `table` entries (B, G, R, 0 bytes each);
// `pixels` are the rows as stored, padding included.
inline std::string BmpBytes(uint16_t bitcount, uint32_t compression, int32_t width, int32_t height,
                            const std::string& table, const std::string& pixels) {
  std::string out = "BM";
  const uint32_t offset = static_cast<uint32_t>(54 + table.size());
  LE32(out, static_cast<uint32_t>(offset + pixels.size()));
  LE32(out, 0);
  LE32(out, offset);
  LE32(out, 40);
  LE32(out, static_cast<uint32_t>(width));
  LE32(out, static_cast<uint32_t>(height));
  LE16(out, 1);
  LE16(out, bitcount);
  LE32(out, compression);
  for (int i = 0; i < 5; i++) LE32(out, 0);
  return out + table + pixels;
}

// Palette entry i is (i, 255 - i, i / 2).
inline std::string PaletteBytes() {
  std::string p;
  for (int i = 0; i < 256; i++) {
    p += static_cast<char>(i);
    p += static_cast<char>(255 - i);
    p += static_cast<char>(i / 2);
  }
  return p;
}

inline uint32_t PaletteColour(int i) {
  return static_cast<uint32_t>(i) << 16 | static_cast<uint32_t>(255 - i) << 8 | static_cast<uint32_t>(i / 2);
}

inline std::unique_ptr<TDMemoryStream> StreamOf(const std::string& bytes) {
  auto s = std::make_unique<TDMemoryStream>();
  s->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  s->Seek(0, 0);
  return s;
}

// Reads the bytes into `t` with the reader; the reader's answer.
inline bool LoadWith(TTextureManager& reader, const std::string& bytes, TTexture& t) {
  reader.SetTexture(&t);
  auto s = StreamOf(bytes);
  const bool loaded = reader.LoadFromStream(*s);
  reader.SetTexture(nullptr);
  return loaded;
}

// Pixel (x, y) as a 32-bit colour, through the palette for 8-bit pictures.
inline uint32_t Colour32(const TTexture& t, int32_t x, int32_t y) {
  std::vector<uint32_t> row(static_cast<size_t>(t.GetWidth()));
  t.GetRow32(y, t.GetWidth(), row.data());
  return row[x];
}

// A picture of the depth and size; pixels zero.
inline void Sized(TTexture& t, int32_t bytesperpixel, int32_t width, int32_t height) {
  t.SetBytesPerPixel(bytesperpixel);
  t.SetWidth(width);
  t.SetHeight(height);
}

inline uint32_t PixelAt(const TTexture& t, int32_t x, int32_t y) {
  uint32_t c = 0;
  const uint8_t* p = t.GetImageData() + (int64_t{y} * t.GetWidth() + x) * t.GetBytesPerPixel();
  for (int32_t i = 0; i < t.GetBytesPerPixel(); i++) c |= static_cast<uint32_t>(p[i]) << (8 * i);
  return c;
}

}  // namespace picfix

// A lump directory with "PALETTE" (and whatever a test adds).
class TPaletteLumpTest : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    V_ResetPaletteState();
    AddLump("PALETTE", picfix::PaletteBytes());
  }
  void TearDown() override {
    V_ResetPaletteState();
    TLumpDirTest::TearDown();
  }
  static void AddLump(const std::string& name, const std::string& data) {
    auto stream = std::make_shared<TDMemoryStream>();
    stream->Write(data.data(), static_cast<int32_t>(data.size()));
    lumpinfo_t lump;
    lump.stream = stream;
    lump.size = static_cast<int32_t>(data.size());
    lump.name = UpperName8(name);
    lumpinfo.push_back(lump);
    numlumps = static_cast<int32_t>(lumpinfo.size());
    W_InitLumpHash();  // its line goes to the test's capture, if any
  }
};
