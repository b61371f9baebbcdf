/*
 * Handles lump names as fixed blocks of 8 bytes. Equality compares all 8 and case matters, so
 * names meant to match must be folded the same way first, as UpperName8 does.
 */
#include "resources/w_names.h"

#include <cstring>

#include "Base/i_error.h"

namespace {

uint8_t UpperByte(uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b; }

uint32_t Word(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Cuts silently at 8 and leaves the bytes after a shorter text as name8_t sets them up; equality
// needs those to be zero.
name8_t CopyName(std::string_view text) {
  name8_t n;
  std::memcpy(n.c, text.data(), text.size() < 8 ? text.size() : 8);
  return n;
}

}  // namespace

bool operator==(const name8_t& a, const name8_t& b) {
  return Word(a.c) == Word(b.c) && Word(a.c + 4) == Word(b.c + 4);
}

name8_t stringtochar8(std::string_view text) {
  if (text.size() > 8) I_Error("stringtochar8(): length of %s is > 8", std::string(text));
  return CopyName(text);
}

std::string char8tostring(const name8_t& name) {
  size_t len = 0;
  while (len < 8 && name.c[len] != 0) len++;
  return std::string(reinterpret_cast<const char*>(name.c), len);
}

name8_t UpperName8(std::string_view text) {
  name8_t n = CopyName(text);
  UpperName8InPlace(n);
  return n;
}

void UpperName8InPlace(name8_t& name) {
  for (uint8_t& b : name.c) b = UpperByte(b);
}

// Stops at the first NUL after the first byte, so padding does not count: "A" gives 177573 + 65 =
// 177638, "AB" gives 177638 * 33 + 66 = 5862120.
uint32_t Name8Hash(const name8_t& name) {
  uint32_t h = 177573u + name.c[0];
  for (int i = 1; i < 8 && name.c[i] != 0; i++) h = h * 33u + name.c[i];
  return h;
}

std::string ExtractFileBase(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot: maps/e1m1.old.wad gives E1M1.
  base = base.substr(0, base.find('.'));
  if (base.size() > 8) I_Error("ExtractFileBase(): Filename base of %s >8 chars", std::string(path));
  std::string result(base);
  for (char& ch : result) ch = static_cast<char>(UpperByte(static_cast<uint8_t>(ch)));
  return result;
}

name8_t ExtractFileBaseChar8(std::string_view path) { return CopyName(ExtractFileBase(path)); }
