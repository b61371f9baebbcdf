// The bitmap tables of the game's data file ("WallBitmaps", "ObjectBitmaps"):
// a 6-byte resource (uint16 count, int32 absolute offset of the table) and a
// table of 40-byte records, each naming a bitmap by absolute file offset.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t TZ_BITMAPTABLEHEADERSIZE = 6;
constexpr int32_t TZ_BITMAPRECORDSIZE = 40;

struct tzbitmaprecord_t {
  std::string name;    // up to 32 characters
  int32_t offset = 0;  // absolute offset of the pixels
  int32_t height = 0;  // int16 at 36
  int32_t width = 0;   // int16 at 38
};

// One table record from its 40 bytes.
tzbitmaprecord_t TZ_ParseBitmapRecord(const uint8_t* bytes);
