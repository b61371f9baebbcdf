// The record table shared by the data file's "WallBitmaps" and
// "ObjectBitmaps": the resource holds uint16 count and int32 table offset;
// the table holds 40-byte records naming each bitmap's data by absolute offset.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t TZ_BITMAPTABLEHEADSIZE = 6;
constexpr int32_t TZ_BITMAPRECORDSIZE = 40;

struct tzbitmaprecord_t {
  std::string name;     // up to 32 characters
  int32_t offset = 0;   // absolute, at 32
  int16_t height = 0;   // at 36
  int16_t width = 0;    // at 38
};

// One record from its 40 bytes.
tzbitmaprecord_t TZ_ParseBitmapRecord(const uint8_t* bytes);
