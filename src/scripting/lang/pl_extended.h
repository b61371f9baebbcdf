// Extended values: the x87 80-bit long double, held in two adjacent 8-byte
// cells and serialised as its 10 little-endian bytes.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64 && sizeof(long double) == 16, "Extended needs the x87 80-bit long double");

inline constexpr size_t PL_ExtendedBytes = 10;
using TPLExtendedBytes = std::array<uint8_t, PL_ExtendedBytes>;

inline long double PL_LoadX(const uint64_t* c) {
  long double v = 0;
  std::memcpy(&v, c, PL_ExtendedBytes);
  return v;
}

// The six bytes past the value stay zero, so equal values are equal cells.
inline void PL_StoreX(uint64_t* c, long double v) {
  uint64_t cells[2] = {0, 0};
  std::memcpy(cells, &v, PL_ExtendedBytes);
  c[0] = cells[0];
  c[1] = cells[1];
}

// Both cells, read before either is written: the pairs may overlap.
inline void PL_CopyX(uint64_t* to, const uint64_t* from) {
  uint64_t lo = from[0], hi = from[1];
  to[0] = lo;
  to[1] = hi;
}

inline TPLExtendedBytes PL_XBytes(long double v) {
  TPLExtendedBytes b;
  std::memcpy(b.data(), &v, PL_ExtendedBytes);
  return b;
}

inline long double PL_XFromBytes(const TPLExtendedBytes& b) {
  long double v = 0;
  std::memcpy(&v, b.data(), PL_ExtendedBytes);
  return v;
}
