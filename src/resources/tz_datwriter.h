// Writes files in the container of the game's data file, and the resource
// layouts its converter reads, so that test fixtures and sample data are made
// by the same code. Resources follow the header in the order added, the
// directory comes last; every offset is absolute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"

class TarnoDatWriter {
 public:
  using TBytes = std::vector<uint8_t>;

  // Appends the bytes and a directory entry; returns their absolute offset.
  // A name of more than 32 characters is fatal.
  int32_t Add(std::string_view name, const TBytes& bytes);
  int32_t Add(std::string_view name, std::string_view text);
  // Appends bytes that no entry names (pixel blocks a table points at).
  int32_t AddBlock(const TBytes& bytes);
  // An entry for any range, inside the file or not (broken files, shared bytes).
  void AddEntry(std::string_view name, int32_t offset, int32_t size);
  // Where the next bytes will go.
  int32_t NextOffset() const;

  // The whole file: header, data, directory.
  TBytes Bytes() const;
  void SaveToStream(TDStream& stream) const;
  bool SaveToFile(std::string_view path) const;

  // Resource layouts.
  // int16 width, int16 height, pixels row after row.
  static TBytes RowMajorPicture(int32_t width, int32_t height, const TBytes& pixels);
  // int16 width at 2, int16 height at 4, a 6-bit palette at 32, rows from 800.
  static TBytes OwnPalettePicture(int32_t width, int32_t height, const TBytes& palette6, const TBytes& pixels);
  // int16 rows, int16 columns, pixels column after column.
  static TBytes SkyPicture(int32_t rows, int32_t columns, const TBytes& pixels);
  // An object bitmap's data from column-major pixels, 255 transparent: four
  // bytes a column (uint16 pixel offset, first row, count), then each
  // column's run from its first to its last opaque pixel.
  static TBytes ObjectBitmap(int32_t width, int32_t height, const TBytes& pixels);
  // A RIFF WAVE of 8-bit mono PCM.
  static TBytes Wave(int32_t rate, const TBytes& samples);

  // A bitmap table resource ("WallBitmaps", "ObjectBitmaps"): uint16 count,
  // int32 table offset; 40-byte records {name[32], int32 data offset, int16
  // height, int16 width}. Each bitmap's data is added as a block first.
  struct TTableBitmap {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    TBytes data;
  };
  int32_t AddBitmapTable(std::string_view name, const std::vector<TTableBitmap>& bitmaps);

 private:
  struct TEntry {
    std::string name;
    int32_t offset;
    int32_t size;
  };
  TBytes data_;  // everything after the header
  std::vector<TEntry> entries_;
};
