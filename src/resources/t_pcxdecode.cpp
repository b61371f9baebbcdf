// PCX decoding in memory: run-length rows, planes, palettes.
#include "resources/t_colors.h"
#include "resources/t_pcxdecode.h"

#include <algorithm>
#include <cstring>

#include "resources/m_lebytes.h"

namespace {

const char* const kTooLarge = "PCX image is too large to handle";
const char* const kTooShort = "PCX image data is too short for its size";

// The most bytes `size` bytes of run-length data decode to: a run stands for
// at most 63 bytes with two.
int64_t MostDecoded(size_t size) { return (static_cast<int64_t>(size) + 1) / 2 * 63; }

struct pcxheader_t {
  uint8_t manufacturer, version, encoding, bitsperpixel, planes;
  int32_t xmin, ymin, xmax, ymax;
  int32_t bytesperline;
  // Points into the caller's bytes, so it is valid only as long as they are.
  const uint8_t* palette16;  // 48 bytes
};

// Reads up to byte 67 without a length, so callers must have at least 68 bytes; both decoders
// compare the size with PCX_HEADERSIZE first.
pcxheader_t ReadHeader(const uint8_t* h) {
  pcxheader_t p;
  p.manufacturer = h[0];
  p.version = h[1];
  p.encoding = h[2];
  p.bitsperpixel = h[3];
  p.xmin = GetLE16(h + 4);
  p.ymin = GetLE16(h + 6);
  p.xmax = GetLE16(h + 8);
  p.ymax = GetLE16(h + 10);
  p.palette16 = h + 16;
  p.planes = h[65];
  p.bytesperline = GetLE16(h + 66);
  return p;
}

// The run-length bytes between `at` and `end`.
class TRunReader {
 public:
  TRunReader(const uint8_t* data, size_t at, size_t end) : data_(data), at_(at), end_(end) {}
  bool AtEnd() const { return at_ >= end_ && count_ == 0; }
  size_t Position() const { return at_; }

  // The image class: 0xC0 stands for itself and a run stops at the row's end.
  bool ReadRowClass(uint8_t* out, int32_t n) {
    int32_t got = 0;
    while (got < n) {
      if (at_ >= end_) return false;
      uint8_t b = data_[at_++];
      int32_t count = 1;
      // The low six bits are the run length: with room for five bytes, 05 C3 07 C0 decodes to 5,
      // 7, 7, 7, 192. A lone 0xC0 would be a run of zero, so it is taken as a plain value.
      if ((b & 0xC0) == 0xC0 && b != 0xC0) {
        if (at_ >= end_) return false;
        count = b & 0x3F;
        b = data_[at_++];
      }
      // What is left of a run at the end of the row is dropped: a run of 10 with 4 bytes to go
      // writes 4 and loses 6.
      for (; count > 0 && got < n; count--) out[got++] = b;
    }
    return true;
  }

  // The older decoder: every byte from 0xC0 up starts a run, and runs go on
  // into the next row.
  bool ReadRowOlder(uint8_t* out, int32_t n) {
    int32_t got = 0;
    while (got < n) {
      // Finishes a run begun earlier, perhaps in the previous call: a run of 10 with 4 bytes to go
      // leaves 6 for the next row.
      if (count_ > 0) {
        out[got++] = value_;
        count_--;
        continue;
      }
      if (at_ >= end_) return false;
      const uint8_t b = data_[at_++];
      if (b >= 0xC0) {
        if (at_ >= end_) return false;
        // 0xC0 gives a count of 0 here, so it uses up two bytes and writes nothing.
        count_ = b & 0x3F;
        value_ = data_[at_++];
      } else {
        out[got++] = b;
      }
    }
    return true;
  }

 private:
  const uint8_t* data_;
  size_t at_;
  size_t end_;
  // The part of a run that ReadRowOlder has still to write; ReadRowClass does not use it.
  int32_t count_ = 0;
  uint8_t value_ = 0;
};

// Components run from 0 to 63. These colours replace the header's palette in version 3 files.
const uint8_t kVersion3Palette[16][3] = {{0, 0, 0},    {0, 0, 32},   {0, 32, 0},   {0, 32, 32},
                                         {32, 0, 0},   {32, 0, 32},  {32, 32, 0},  {42, 42, 42},
                                         {21, 21, 21}, {0, 0, 63},   {0, 63, 0},   {0, 63, 63},
                                         {63, 0, 0},   {63, 0, 63},  {63, 63, 0},  {63, 63, 63}};

// 6-bit components as the older decoder writes them.
uint32_t Six(const uint8_t* c) { return T_PackRGB(c[0] * 4u + 3, c[1] * 4u + 3, c[2] * 4u + 3); }

}  // namespace

bool T_IsPCXHeader(const uint8_t* header) {
  const pcxheader_t h = ReadHeader(header);
  if (h.manufacturer != 10) return false;
  // Wider than PCX_DecodeImageClass, which takes version 5 alone; the other versions are left to
  // PCX_DecodeOlder.
  if (h.version != 0 && (h.version < 2 || h.version > 5)) return false;
  if (h.encoding > 1) return false;
  const int32_t width = h.xmax - h.xmin + 1;
  const int32_t height = h.ymax - h.ymin + 1;
  if (width < 2 || width > 4095 || height < 2 || height > 8192) return false;
  // Bits per plane times planes, so 8 bits in 3 planes count as 24. Just the low byte of the
  // product is compared.
  switch ((h.bitsperpixel * h.planes) & 255) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
  }
  return false;
}

bool PCX_DecodeImageClass(const uint8_t* data, size_t size, pcximage_t& out, std::string& error) {
  out = pcximage_t{};
  if (size < PCX_HEADERSIZE) {
    error = "Stream read error";
    return false;
  }
  const pcxheader_t h = ReadHeader(data);
  if (h.manufacturer != 10) {
    error = "Illegal identification byte in PCX file header";
    return false;
  }
  if (h.version != 5) {
    error = "Only PC Paintbrush (plus) V3.0 and higher are supported";
    return false;
  }
  // A difference of -1 passes here and below. It means a width or height of 0, for which the
  // decoding loops write no pixel.
  if (h.xmax - h.xmin < -1) {
    error = "Illegal width entry in PCX file header";
    return false;
  }
  if (h.ymax - h.ymin < -1) {
    error = "Illegal height entry in PCX file header";
    return false;
  }
  if (h.xmax - h.xmin >= 4095) {
    error = "Width of PCX image is too large to handle";
    return false;
  }
  const int32_t bits = h.bitsperpixel * h.planes;
  if (bits != 1 && bits != 8 && bits != 24) {
    error = "Unsupported PCX format";
    return false;
  }
  const int32_t width = h.xmax - h.xmin + 1;
  const int32_t height = h.ymax - h.ymin + 1;
  if (int64_t{width} * height > PCX_MAXPIXELS) {
    error = kTooLarge;
    return false;
  }
  size_t end = size;
  const uint8_t* trailer = nullptr;
  if (bits != 24) {
    // The trailer is the byte 12 and 256 colours of three bytes, 769 bytes in all. The size is
    // tested first, so the signature cannot be looked for inside the header.
    if (size < PCX_HEADERSIZE + 769 || data[size - 769] != 12) {
      error = "Invalid palette signature found";
      return false;
    }
    // The run-length data ends where the trailer starts, so palette bytes cannot be decoded as
    // pixels.
    end = size - 769;
    trailer = data + end + 1;
  }
  const int32_t planebytes = bits == 1 ? (width + 7) / 8 : width;
  const int32_t planes = bits == 24 ? 3 : 1;
  // Lines padded to the header's bytes per line lose their padding here, so
  // odd widths keep their columns.
  const int32_t linebytes = h.bytesperline > planebytes ? h.bytesperline : planebytes;
  // Refuses an impossible size before memory is allocated for it: 100 data bytes decode to at most
  // 50 * 63 = 3150, so a 64 x 64 picture of 8 bits, needing 4096, is turned away.
  if (int64_t{linebytes} * planes * height > MostDecoded(end - PCX_HEADERSIZE)) {
    error = kTooShort;
    return false;
  }
  // A 1-bit bitmap is a whole number of bytes wide.
  out.width = bits == 1 ? (width + 7) / 8 * 8 : width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(out.width) * height, 0);
  std::vector<uint8_t> line(static_cast<size_t>(linebytes) * planes);
  TRunReader reader(data, PCX_HEADERSIZE, end);
  for (int32_t y = 0; y < height; y++) {
    bool ok = true;
    // One call per plane, so a run stops at the end of its plane as well as at the end of the row.
    for (int32_t p = 0; ok && p < planes; p++) ok = reader.ReadRowClass(line.data() + p * linebytes, linebytes);
    if (!ok) break;  // the data ends: the rest stays black
    uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * out.width;
    if (bits == 24) {
      // The planes lie one after another in the line, linebytes apart: red first, then green, then
      // blue.
      for (int32_t x = 0; x < width; x++)
        row[x] = T_PackRGB(line[x], line[linebytes + x], line[2 * linebytes + x]);
    } else if (bits == 8) {
      for (int32_t x = 0; x < width; x++) {
        const uint8_t* c = trailer + 3 * line[x];
        row[x] = T_PackRGB(c[0], c[1], c[2]);
      }
    } else {
      for (int32_t x = 0; x < out.width; x++) {
        // The leftmost pixel is the highest bit: x = 10 takes byte 1 shifted right by 5. The bit
        // picks colour 0 or 1 of the trailer palette.
        const uint8_t* c = trailer + 3 * (line[x >> 3] >> (7 - (x & 7)) & 1);
        row[x] = T_PackRGB(c[0], c[1], c[2]);
      }
    }
  }
  return true;
}

bool PCX_DecodeOlder(const uint8_t* data, size_t size, pcximage_t& out, std::string& error) {
  out = pcximage_t{};
  if (size < PCX_HEADERSIZE || data[0] != 10) {
    error = "Not a PCX file, or header read error.";
    return false;
  }
  const pcxheader_t h = ReadHeader(data);
  switch (h.bitsperpixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
      error = "Not a valid PCX file!";
      return false;
  }
  const int32_t width = h.xmax - h.xmin + 1;
  const int32_t height = h.ymax - h.ymin + 1;
  if (width <= 0 || height <= 0) return false;
  if (int64_t{width} * height > PCX_MAXPIXELS) {
    error = kTooLarge;
    return false;
  }
  // Lines shorter than the width leave columns the data never reaches.
  const int64_t planebytes = std::max<int64_t>(h.bytesperline, (int64_t{width} * h.bitsperpixel + 7) / 8);
  // Plane count 0 is counted as 1 here, so a header without planes still has to match the amount
  // of data.
  if (planebytes * std::max<int32_t>(h.planes, 1) * height > MostDecoded(size - PCX_HEADERSIZE)) {
    error = kTooShort;
    return false;
  }
  // The 16-colour palette in 6-bit components.
  uint8_t pal16[16][3];
  for (int32_t i = 0; i < 16; i++)
    for (int32_t c = 0; c < 3; c++) {
      int32_t v = h.palette16[3 * i + c];
      // Version 2 values 0 to 3 are levels, not intensities: they become 0, 85, 170, 255, and
      // after the shift 0, 21, 42, 63.
      if (h.version == 2 && v < 4) v *= 85;
      pal16[i][c] = static_cast<uint8_t>(v >> 2);
    }
  if (h.version == 3) std::memcpy(pal16, kVersion3Palette, sizeof(pal16));
  if (h.bitsperpixel == 1 && h.planes == 1) {
    // Comes last so that one-bit pictures are black and white whatever the header or the version 3
    // palette says.
    std::memset(pal16, 0, sizeof(pal16));
    std::memset(pal16[1], 63, 3);
  }
  const bool indexed8 = h.bitsperpixel == 8 && h.planes == 1;
  uint8_t pal256[256][3] = {};
  bool havepal256 = false;
  auto readpal256 = [&](size_t at) {
    for (int32_t i = 0; i < 256; i++)
      for (int32_t c = 0; c < 3; c++) {
        const size_t p = at + 3 * i + c;
        // Bytes past the end of the data count as 0, so a palette cut short gives dark colours
        // instead of a read out of bounds.
        pal256[i][c] = static_cast<uint8_t>(p < size ? data[p] >> 2 : 0);
      }
  };
  // The palette is looked for at the end of the data first; without the signature byte there, it
  // is taken from behind the pixels once they are read.
  if (indexed8 && size >= PCX_HEADERSIZE + 769 && data[size - 769] == 12) {
    readpal256(size - 768);
    havepal256 = true;
  }

  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  const int32_t bpl = h.bytesperline;
  const int32_t planes = h.planes;
  std::vector<uint8_t> line(static_cast<size_t>(bpl) * planes);
  // The indexes are kept for the whole picture because the palette may be found only after the
  // last row.
  std::vector<uint8_t> indexes(indexed8 ? static_cast<size_t>(width) * height : 0);
  TRunReader reader(data, PCX_HEADERSIZE, size);
  for (int32_t y = 0; y < height; y++) {
    // All planes of a row are read in one call, so a run may cross from plane to plane, unlike in
    // PCX_DecodeImageClass.
    if (!reader.ReadRowOlder(line.data(), bpl * planes)) break;
    uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * width;
    if (h.bitsperpixel == 1 && planes >= 1 && planes <= 4) {
      for (int32_t x = 0; x < width && (x >> 3) < bpl; x++) {
        int32_t index = 0;
        // Plane p supplies bit p of the colour index: a pixel set in planes 0 and 2 gets colour 5.
        for (int32_t p = 0; p < planes; p++) index |= (line[p * bpl + (x >> 3)] >> (7 - (x & 7)) & 1) << p;
        // Six widens 0 to 63 into 3 to 255, so 0 becomes 3, 42 becomes 171 and 63 becomes 255.
        row[x] = Six(pal16[index]);
      }
    } else if (indexed8) {
      for (int32_t x = 0; x < width && x < bpl; x++) indexes[static_cast<size_t>(y) * width + x] = line[x];
    } else if (h.bitsperpixel == 8 && planes == 3) {
      for (int32_t x = 0; x < width && x < bpl; x++) row[x] = T_PackRGB(line[x], line[bpl + x], line[2 * bpl + x]);
    }
  }
  if (indexed8) {
    if (!havepal256) {
      size_t at = reader.Position();
      // The reader stands just behind the last byte it used; a marker byte 12 there is skipped,
      // and without one the palette starts at once.
      if (at < size && data[at] == 12) at++;
      readpal256(at);
    }
    for (size_t i = 0; i < indexes.size(); i++) out.pixels[i] = Six(pal256[indexes[i]]);
  }
  return true;
}
