// The bytes of one map lump for the loaders, seen as whole records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "world/p_level.h"

// The whole lump; -1 gives no bytes.
std::vector<uint8_t> P_ReadLumpBytes(int32_t lump);

// A lump's whole records (a remainder is ignored).
struct TLumpRecords {
  std::vector<uint8_t> bytes;
  int32_t recordsize;
  int32_t count;
  size_t header = 0;  // bytes before the first record
  const uint8_t* At(int32_t i) const {
    return &bytes[header + static_cast<size_t>(i) * static_cast<size_t>(recordsize)];
  }
};

// header: bytes skipped before the records (a magic word).
inline TLumpRecords P_ReadLumpRecords(int32_t lump, int32_t recordsize, size_t header = 0) {
  TLumpRecords records{P_ReadLumpBytes(lump), recordsize, 0, header};
  if (records.bytes.size() >= header)
    records.count = static_cast<int32_t>((records.bytes.size() - header) / static_cast<size_t>(recordsize));
  return records;
}

// A picture name field of a record: up to its NUL, eight characters at most.
inline std::string P_RecordName(const uint8_t* field) {
  const auto* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, 8));
}

// The lump kept whole in level memory, owned by *owner (nil when the lump is
// empty or -1); returns its length.
int32_t P_KeepLump(int32_t lump, void* owner);

// A cleared level array of count records owned by array; returns count.
template <class T>
int32_t P_AllocRecords(int32_t count, T*& array, const char* what) {
  P_AllocLevelArray(count, sizeof(T), &array, what);
  return count;
}
