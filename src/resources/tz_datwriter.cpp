/*
 * Builds a data file in memory and hands it out as bytes, to a stream or to a file. The Add
 * methods append to one data block and note name, offset and size in an entry list; Bytes then
 * puts the header in front and the directory behind. Offsets are absolute from the moment a block
 * is added, so data may only be appended, never moved or inserted. The static layout builders
 * return plain bytes that touch no writer state until they are added.
 */
#include "resources/tz_datwriter.h"

#include <cstring>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "resources/tz_datfile.h"

namespace {

// Low byte first; bits above the sixteenth are dropped, so 65537 is stored as 1.
void Append16(TarnoDatWriter::TBytes& out, int32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Append32(TarnoDatWriter::TBytes& out, int32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

void AppendText(TarnoDatWriter::TBytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The name must have passed CheckName: with more than 32 characters the unsigned subtraction would
// wrap to a huge fill count.
void AppendName32(TarnoDatWriter::TBytes& out, std::string_view name) {
  AppendText(out, name);
  out.insert(out.end(), TZ_DATNAMESIZE - name.size(), 0);
}

void CheckName(std::string_view name) {
  if (name.size() > TZ_DATNAMESIZE)
    I_Error("TarnoDatWriter.Add(): resource name %s is longer than 32 characters\r\n", name);
}

}  // namespace

// The header is counted although it is written last: after 10 data bytes the next block starts at
// 35.
int32_t TarnoDatWriter::NextOffset() const { return TZ_DATHEADERSIZE + static_cast<int32_t>(data_.size()); }

int32_t TarnoDatWriter::AddBlock(const TBytes& bytes) {
  const int32_t offset = NextOffset();
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return offset;
}

int32_t TarnoDatWriter::Add(std::string_view name, const TBytes& bytes) {
  CheckName(name);
  const int32_t offset = AddBlock(bytes);
  entries_.push_back({std::string(name), offset, static_cast<int32_t>(bytes.size())});
  return offset;
}

int32_t TarnoDatWriter::Add(std::string_view name, std::string_view text) {
  return Add(name, TBytes(text.begin(), text.end()));
}

void TarnoDatWriter::AddEntry(std::string_view name, int32_t offset, int32_t size) {
  CheckName(name);
  entries_.push_back({std::string(name), offset, size});
}

TarnoDatWriter::TBytes TarnoDatWriter::Bytes() const {
  TBytes out;
  out.reserve(TZ_DATHEADERSIZE + data_.size() + entries_.size() * TZ_DATENTRYSIZE);
  AppendText(out, std::string_view(TZ_DATMAGIC, TZ_DATMAGICSIZE));
  // Zeros fill bytes 11 to 16, which puts the entry count at 17 and the directory offset at 21.
  out.insert(out.end(), 6, 0);
  Append32(out, static_cast<int32_t>(entries_.size()));
  // The directory starts where the next block would have gone.
  Append32(out, NextOffset());
  out.insert(out.end(), data_.begin(), data_.end());
  for (const TEntry& entry : entries_) {
    AppendName32(out, entry.name);
    Append32(out, entry.offset);
    Append32(out, entry.size);
    // Padding to the record size: 32 + 4 + 4 + 6 = 46.
    out.insert(out.end(), 6, 0);
  }
  return out;
}

void TarnoDatWriter::SaveToStream(TDStream& stream) const {
  const TBytes bytes = Bytes();
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool TarnoDatWriter::SaveToFile(std::string_view path) const {
  TFile file(path, 0);
  if (file.IOResult() != 0) {
    I_Warning("TarnoDatWriter.SaveToFile(): Can not create file %s\r\n", path);
    return false;
  }
  const TBytes bytes = Bytes();
  if (file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) {
    I_Warning("TarnoDatWriter.SaveToFile(): Can not write file %s\r\n", path);
    return false;
  }
  return true;
}

TarnoDatWriter::TBytes TarnoDatWriter::RowMajorPicture(int32_t width, int32_t height, const TBytes& pixels) {
  TBytes out;
  Append16(out, width);
  Append16(out, height);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

TarnoDatWriter::TBytes TarnoDatWriter::OwnPalettePicture(int32_t width, int32_t height, const TBytes& palette6,
                                                         const TBytes& pixels) {
  // Each resize pads up to the next fixed position: the palette starts at 32 and its 768 bytes end
  // at 800. A longer palette would be cut there.
  TBytes out(2, 0);
  Append16(out, width);
  Append16(out, height);
  out.resize(32, 0);
  out.insert(out.end(), palette6.begin(), palette6.end());
  out.resize(800, 0);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

TarnoDatWriter::TBytes TarnoDatWriter::SkyPicture(int32_t rows, int32_t columns, const TBytes& pixels) {
  // The same two int16 in front, in the other order.
  return RowMajorPicture(rows, columns, pixels);
}

TarnoDatWriter::TBytes TarnoDatWriter::ObjectBitmap(int32_t width, int32_t height, const TBytes& pixels) {
  TBytes head, runs;
  for (int32_t x = 0; x < width; x++) {
    const uint8_t* column = pixels.data() + static_cast<size_t>(x) * height;
    // These values stay for a fully transparent column, which gives a count of 0 and no run bytes.
    int32_t first = 0, last = -1;
    for (int32_t y = height - 1; y >= 0; y--)
      if (column[y] != 255) {
        if (last < 0) last = y;
        first = y;
      }
    // Offsets count from the start of the block, past the four bytes of every column. With two
    // columns and a run of 3 in the first, they are 8 and 11.
    Append16(head, 4 * width + static_cast<int32_t>(runs.size()));
    head.push_back(static_cast<uint8_t>(first));
    head.push_back(static_cast<uint8_t>(last - first + 1));
    runs.insert(runs.end(), column + first, column + last + 1);
  }
  head.insert(head.end(), runs.begin(), runs.end());
  return head;
}

TarnoDatWriter::TBytes TarnoDatWriter::Wave(int32_t rate, const TBytes& samples) {
  const int32_t datasize = static_cast<int32_t>(samples.size());
  TBytes out;
  AppendText(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes but includes the pad byte; the data chunk's
  // size does not. Five samples give 42 here and 5 there.
  Append32(out, 36 + datasize + (datasize & 1));
  AppendText(out, "WAVEfmt ");
  Append32(out, 16);
  Append16(out, 1);  // PCM
  Append16(out, 1);  // mono
  Append32(out, rate);
  Append32(out, rate);  // bytes per second
  Append16(out, 1);     // block align
  Append16(out, 8);     // bits per sample
  AppendText(out, "data");
  Append32(out, datasize);
  out.insert(out.end(), samples.begin(), samples.end());
  if (datasize & 1) out.push_back(0);  // chunks are word-aligned
  return out;
}

// Pixel blocks go in first, as the records need their offsets, then the records, then the six-byte
// head. The directory entry covers only that head; the returned offset is the head's too.
int32_t TarnoDatWriter::AddBitmapTable(std::string_view name, const std::vector<TTableBitmap>& bitmaps) {
  TBytes table;
  for (const TTableBitmap& bitmap : bitmaps) {
    CheckName(bitmap.name);
    const int32_t offset = AddBlock(bitmap.data);
    AppendName32(table, bitmap.name);
    Append32(table, offset);
    // Height comes before width here, unlike in the picture layouts.
    Append16(table, bitmap.height);
    Append16(table, bitmap.width);
  }
  const int32_t tableoffset = AddBlock(table);
  TBytes head;
  Append16(head, static_cast<int32_t>(bitmaps.size()));
  Append32(head, tableoffset);
  return Add(name, head);
}
