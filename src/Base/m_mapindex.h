// The 16-bit indexes stored in map records, as integers.
#pragma once

#include <cstdint>

inline int32_t MapIndex(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return b[0] | (b[1] << 8);
}

// All bits set means "no index".
inline int32_t MapIndexOrNone(const void* p) {
  int32_t v = MapIndex(p);
  return v == 0xFFFF ? -1 : v;
}
