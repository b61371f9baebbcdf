// Column-post pictures: an 8-byte header (width, height, left and top offset,
// int16 each), one int32 column offset per column, and per column a list of
// posts {top delta, length, unused, length palette indexes, unused} ended by
// a top delta of 255.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/t_manager.h"

constexpr int32_t PATCH_HEADERSIZE = 8;
constexpr int32_t PATCH_MAXWIDTH = 8192;
constexpr int32_t PATCH_MAXHEIGHT = 1024;
constexpr uint8_t PATCH_POSTEND = 255;
// A post's bytes beyond its palette indexes: delta, length, two unused.
constexpr int32_t PATCH_POSTEXTRA = 4;

// The rows of a column's posts. The first post and every post whose top
// delta exceeds the previous one's start at their own delta; the first time a
// delta does not grow the column turns relative for good, and each later
// post starts at the previous post's row plus its own delta. So pictures
// taller than 254 rows can be told from ordinary ones.
class TPostRows {
 public:
  int32_t Next(uint8_t topdelta);

 private:
  bool first_ = true;
  bool absolute_ = true;
  int32_t delta_ = 0;
  int32_t row_ = 0;
};

class TPatchTextureManager : public TTextureManager {
 public:
  TPatchTextureManager() : TTextureManager(".PATCH") {}
  // Reads the stream; a 32-bit, zeroed picture of the header's size.
  bool LoadHeader(TDStream& stream) override;
  // The posts in base-palette colours with alpha 255, red and blue swapped.
  bool LoadImage(TDStream& stream) override;

 private:
  std::vector<uint8_t> buffer_;
};

// Whether the size bytes at position of an open file form a valid
// column-post picture; the file position is kept.
bool T_IsPatchInFile(TDStream& file, int32_t position, int32_t size);
