// The container of the game's data file: a 25-byte header and a directory of
// 46-byte records naming resources by absolute offset and size.
#pragma once

#include <cstdint>
#include <string>

constexpr char TZ_DATMAGIC[] = "QVRes:Tarno";
constexpr int32_t TZ_DATMAGICSIZE = 11;
constexpr int32_t TZ_DATHEADERSIZE = 25;
constexpr int32_t TZ_DATENTRYSIZE = 46;
constexpr int32_t TZ_DATNAMESIZE = 32;

struct datheader_t {
  char magic[TZ_DATMAGICSIZE] = {};
  int32_t numentries = 0;  // at 17
  int32_t diroffset = 0;   // at 21
};

struct datentry_t {
  std::string name;  // up to 32 characters
  int32_t offset = 0;
  int32_t size = 0;
};

// Header fields from its 25 bytes.
datheader_t TZ_ParseDatHeader(const uint8_t* bytes);
// One directory record from its 46 bytes.
datentry_t TZ_ParseDatEntry(const uint8_t* bytes);
