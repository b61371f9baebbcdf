// The 8-byte lump name: NUL-padded, no terminator when all 8 bytes are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct name8_t {
  uint8_t c[8] = {};

  // Two 32-bit compares, as the directory does them millions of times.
  friend bool operator==(const name8_t& a, const name8_t& b);
  friend bool operator!=(const name8_t& a, const name8_t& b) { return !(a == b); }
};

// Copies the bytes as they are (no case change), NUL-padded. More than 8
// characters is fatal: "stringtochar8(): length of %s is > 8".
name8_t stringtochar8(std::string_view text);

// The bytes up to the first NUL, at most 8.
std::string char8tostring(const name8_t& name);

// The first 8 bytes of text with only a-z upper-cased (bytes of 128 and above
// stay as they are), NUL-padded; longer texts are cut, the caller decides
// whether that is allowed.
name8_t UpperName8(std::string_view text);

// Upper-cases a-z of a name in place.
void UpperName8InPlace(name8_t& name);

// The lump-name hash over unsigned bytes: 177573 + n[0], then h * 33 + n[i]
// for i = 1..7 up to the first NUL. Callers mask the bucket they need.
uint32_t Name8Hash(const name8_t& name);

// The part of path after the last '/' or '\' up to the first '.', a-z
// upper-cased. More than 8 characters is fatal:
// "ExtractFileBase(): Filename base of %s >8 chars".
std::string ExtractFileBase(std::string_view path);
name8_t ExtractFileBaseChar8(std::string_view path);

template <>
struct std::hash<name8_t> {
  size_t operator()(const name8_t& n) const noexcept { return Name8Hash(n); }
};
