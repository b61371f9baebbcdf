// SHA-1 digests (FIPS 180) of memory buffers.
#pragma once

#include <cstdint>
#include <string>

// Five words whose bytes are already in digest order.
struct TSHA1Digest {
  uint32_t words[5];
};

// The digest of length bytes (a negative length counts as 0).
void SHA1Buffer(const void* buffer, int64_t length, TSHA1Digest& out);
// The 20 raw digest bytes (they may contain NUL: never treat as a C string).
std::string SHA1BufferText(const void* buffer, int64_t length);
// 40 lower-case hexadecimal digits of a raw digest text.
std::string SHA1HexText(const std::string& digest);
