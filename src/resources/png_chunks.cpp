// PNG chunks: reading with the CRC check, writing, the registry of chunk
// classes, and the header, palette, gamma and transparency kinds.
#include <zlib.h>

#include <cstring>

#include "Base/m_stream.h"
#include "resources/png_codec.h"
#include "resources/png_internal.h"

namespace {

// A registry maps chunk names to factories, and PNG_NewChunk makes the object that then reads its
// own data from the stream. The classes share ReadData and WriteChunk for the CRC and the stored
// errors, and hand palette, gamma and error text to the owning TPNGObject, while the header keeps
// its fields and image buffers itself. Classes must be registered before loading, or chunks stay
// plain raw data.
struct chunkclass_t {
  char name[4];
  TChunkFactory factory;
};

// Few kinds, looked up in registration order.
std::vector<chunkclass_t> chunkclasses;

template <class C>
std::unique_ptr<TChunk> Make(TPNGObject* owner) {
  return std::make_unique<C>(owner);
}

// The stored name has no terminating zero, so exactly four bytes are compared, with case.
bool SameName(const char* a, std::string_view b) { return b.size() == 4 && std::memcmp(a, b.data(), 4) == 0; }

uint32_t ChunkCRC(const char* name, const uint8_t* bytes, uint32_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(name), 4);
  // For an empty chunk `bytes` may be null, and crc32 answers a null buffer with its start value,
  // which would lose the CRC of the name.
  if (size > 0) crc = crc32(crc, bytes, size);
  return static_cast<uint32_t>(crc);
}

}  // namespace

// A known name gets the new factory in place, so registering twice leaves one entry. Names not
// four bytes long are ignored.
void PNG_RegisterChunkClass(std::string_view name, TChunkFactory factory) {
  if (name.size() != 4) return;
  for (chunkclass_t& c : chunkclasses)
    if (SameName(c.name, name)) {
      c.factory = factory;
      return;
    }
  chunkclass_t c;
  std::memcpy(c.name, name.data(), 4);
  c.factory = factory;
  chunkclasses.push_back(c);
}

void PNG_RegisterChunkClasses() {
  PNG_RegisterChunkClass("IHDR", Make<TChunkIHDR>);
  PNG_RegisterChunkClass("PLTE", Make<TChunkPLTE>);
  PNG_RegisterChunkClass("IDAT", Make<TChunkIDAT>);
  PNG_RegisterChunkClass("IEND", Make<TChunkIEND>);
  PNG_RegisterChunkClass("gAMA", Make<TChunkgAMA>);
  PNG_RegisterChunkClass("tRNS", Make<TChunktRNS>);
}

void PNG_FreeChunkClasses() {
  chunkclasses.clear();
  chunkclasses.shrink_to_fit();
}

bool PNG_IsRegisteredChunk(std::string_view name) {
  for (const chunkclass_t& c : chunkclasses)
    if (SameName(c.name, name)) return true;
  return false;
}

std::unique_ptr<TChunk> PNG_NewChunk(TPNGObject* owner, std::string_view name) {
  for (const chunkclass_t& c : chunkclasses)
    if (SameName(c.name, name)) return c.factory(owner);
  return std::make_unique<TChunk>(owner, name);
}

TChunk::TChunk(TPNGObject* owner, std::string_view name) : owner_(owner) {
  // A short name is padded with blanks and a long one cut: "abc" is kept as "abc ".
  std::memset(name_, ' ', 4);
  std::memcpy(name_, name.data(), name.size() < 4 ? name.size() : 4);
}

bool TChunk::ReadData(TDStream& stream, uint32_t size) {
  // A length beyond the end of the stream is never allocated.
  const int64_t left = int64_t{stream.Size()} - stream.Position();
  // The 4 is for the CRC. The sum is made in 64 bits because a size of FFFFFFFF plus 4 would wrap
  // to 3 in 32 bits and pass.
  if (int64_t{size} + 4 > left) {
    owner_->SetError(png_msg::kUnexpectedEnd);
    return false;
  }
  data.resize(size);
  uint8_t crc[4];
  if ((size > 0 && stream.Read(data.data(), static_cast<int32_t>(size)) != static_cast<int32_t>(size)) ||
      stream.Read(crc, 4) != 4) {
    stream.IOResult();
    owner_->SetError(png_msg::kUnexpectedEnd);
    return false;
  }
  // The CRC covers the name and the data, not the length field.
  if (GetBE32(crc) != ChunkCRC(name_, data.data(), size)) {
    owner_->SetError(png_msg::kCRCError);
    return false;
  }
  return true;
}

bool TChunk::WriteChunk(TDStream& stream, const uint8_t* bytes, uint32_t size) {
  uint8_t head[8];
  PutBE32(head, size);
  std::memcpy(head + 4, name_, 4);
  uint8_t crc[4];
  PutBE32(crc, ChunkCRC(name_, bytes, size));
  bool ok = stream.Write(head, 8) == 8;
  if (ok && size > 0) ok = stream.Write(bytes, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
  if (ok) ok = stream.Write(crc, 4) == 4;
  return stream.IOResult() == 0 && ok;
}

bool TChunk::LoadFromStream(TDStream& stream, uint32_t size) { return ReadData(stream, size); }

bool TChunk::SaveToStream(TDStream& stream) {
  return WriteChunk(stream, data.data(), static_cast<uint32_t>(data.size()));
}

// RGB with alpha is 24 bits, not 32, because alpha has a buffer of its own; 16-bit samples count 8
// for the same reason. PrepareImage takes 0 as a corrupted header.
int32_t PNG_StoredBitsPerPixel(uint8_t colortype, uint8_t bitdepth) {
  switch (colortype) {
    case PNG_GRAY:
      switch (bitdepth) {
        case 1: return 1;
        case 2: case 4: return 4;
        case 8: case 16: return 8;
      }
      return 0;
    case PNG_PALETTE:
      switch (bitdepth) {
        case 1: return 1;
        case 2: case 4: return 4;
        case 8: return 8;
      }
      return 0;
    case PNG_RGB:
    case PNG_RGBALPHA:
      return bitdepth == 8 || bitdepth == 16 ? 24 : 0;
    case PNG_GRAYALPHA:
      return bitdepth == 8 || bitdepth == 16 ? 8 : 0;
  }
  return 0;
}

// Here alpha and full sample depth do count: RGB with alpha at 16 bits is 64 bits in the file but
// 24 in the stored image. The pair is not checked.
int32_t PNG_FileBitsPerPixel(uint8_t colortype, uint8_t bitdepth) {
  switch (colortype) {
    case PNG_RGB: return 3 * bitdepth;
    case PNG_GRAYALPHA: return 2 * bitdepth;
    case PNG_RGBALPHA: return 4 * bitdepth;
  }
  return bitdepth;
}

bool TChunkIHDR::LoadFromStream(TDStream& stream, uint32_t size) {
  if (!ReadData(stream, size)) return false;
  // Checked before the fields are taken from fixed places; bytes after the 13th are ignored.
  if (size < 13) {
    owner_->SetError(png_msg::kIHDRCorrupted);
    return false;
  }
  width = GetBE32(data.data());
  height = GetBE32(data.data() + 4);
  bitdepth = data[8];
  colortype = data[9];
  compression = data[10];
  filter = data[11];
  interlace = data[12];
  if (width > 65535 || height > 65535) {
    owner_->SetError(png_msg::kSizeExceeded);
    return false;
  }
  if (compression != 0) {
    owner_->SetError(png_msg::kUnknownCompression);
    return false;
  }
  if (interlace > 1) {
    owner_->SetError(png_msg::kUnknownInterlace);
    return false;
  }
  return PrepareImage();
}

// Drops old pixels and sets bitsperpixel and stride from the header fields, so it has to run
// before AllocateImage and again after those fields change.
bool TChunkIHDR::PrepareImage() {
  bitsperpixel = PNG_StoredBitsPerPixel(colortype, bitdepth);
  image.clear();
  extra.clear();
  alpha.clear();
  stride = 0;
  if (bitsperpixel == 0) {
    owner_->SetError(png_msg::kIHDRCorrupted);
    return false;
  }
  // Multiplied in 64 bits, as 65535 * 65535 does not fit in int32.
  if (int64_t{width} * height > TPNGObject::maxpixels) {
    owner_->SetError(png_msg::kTooLarge);
    return false;
  }
  // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 units, so 16 bytes.
  stride = static_cast<int32_t>((int64_t{bitsperpixel} * width + 31) / 32 * 4);
  if (colortype == PNG_GRAY || colortype == PNG_GRAYALPHA) owner_->BuildGrayPalette(bitdepth);
  return true;
}

// `extra` has the layout of `image`, and `alpha` one byte a pixel without row padding: 5 by 2
// pixels of 16-bit RGB with alpha take 32, 32 and 10 bytes. Uncleared, new bytes are uninitialised
// and must be written before they are read.
void TChunkIHDR::AllocateImage(bool cleared) {
  const size_t bytes = static_cast<size_t>(stride) * height;
  const size_t alphabytes = colortype == PNG_GRAYALPHA || colortype == PNG_RGBALPHA ? size_t{width} * height : 0;
  const size_t extrabytes = bitdepth == 16 ? bytes : 0;
  if (cleared) {
    image.assign(bytes, 0);
    extra.assign(extrabytes, 0);
    alpha.assign(alphabytes, 0);
  } else {
    image.resize(bytes);
    extra.resize(extrabytes);
    alpha.resize(alphabytes);
  }
}

bool TChunkIHDR::SaveToStream(TDStream& stream) {
  uint8_t b[13];
  PutBE32(b, width);
  PutBE32(b + 4, height);
  b[8] = bitdepth;
  b[9] = colortype;
  b[10] = compression;
  b[11] = filter;
  b[12] = 0;  // the image data is always written without interlacing
  return WriteChunk(stream, b, 13);
}

bool TChunkPLTE::LoadFromStream(TDStream& stream, uint32_t size) {
  if (!ReadData(stream, size)) return false;
  // At most 256 entries of three bytes, so 768 bytes; this also keeps the loop below inside
  // `colors`.
  if (size % 3 != 0 || size / 3 > 256) {
    owner_->SetError(png_msg::kInvalidPalette);
    return false;
  }
  // The palette is held gamma-corrected; SaveToStream takes it back through the inverse table.
  const auto& gamma = owner_->GammaTable();
  pngcolor_t colors[256];
  const int32_t count = static_cast<int32_t>(size / 3);
  for (int32_t i = 0; i < count; i++)
    colors[i] = {gamma[data[3 * i]], gamma[data[3 * i + 1]], gamma[data[3 * i + 2]]};
  owner_->SetPalette(colors, count);
  return true;
}

// Built from the owner's current palette and not from `data`, so changes made since loading are
// saved.
bool TChunkPLTE::SaveToStream(TDStream& stream) {
  const auto& inverse = owner_->InverseGammaTable();
  const int32_t count = owner_->PaletteCount();
  std::vector<uint8_t> b(static_cast<size_t>(count) * 3);
  for (int32_t i = 0; i < count; i++) {
    const pngcolor_t& c = owner_->Palette()[i];
    b[3 * i] = inverse[c.red];
    b[3 * i + 1] = inverse[c.green];
    b[3 * i + 2] = inverse[c.blue];
  }
  return WriteChunk(stream, b.data(), static_cast<uint32_t>(b.size()));
}

// A chunk shorter than 4 bytes gives 0, which SetGamma takes as no change.
uint32_t TChunkgAMA::Gamma() const { return data.size() >= 4 ? GetBE32(data.data()) : 0; }

bool TChunkgAMA::LoadFromStream(TDStream& stream, uint32_t size) {
  if (!ReadData(stream, size)) return false;
  owner_->SetGamma(Gamma());
  return true;
}

bool TChunktRNS::LoadFromStream(TDStream& stream, uint32_t size) {
  if (!ReadData(stream, size)) return false;
  if (size > 256) owner_->SetError(png_msg::kInvalidPalette);
  // Filled first so that entries past a short chunk are 255: three data bytes set entries 0 to 2
  // only.
  table.fill(255);
  std::memcpy(table.data(), data.data(), size > 256 ? 256 : size);
  return true;
}
