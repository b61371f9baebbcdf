// Little-endian integers in byte buffers, for file records read by offset.
#pragma once

#include <cstdint>

// Assembles and splits integers byte by byte, lowest first, so the result depends neither on the
// host's byte order nor on the pointer's alignment. The caller must provide two or four bytes.
inline uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline int32_t GetLE32(const uint8_t* p) {
  // Each byte is widened to unsigned first, as shifting 128 or more by 24 would overflow an int.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Bits above 16 are dropped: 0x12345 is stored as 45 23.
inline void PutLE16(uint8_t* p, int32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLE32(uint8_t* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
