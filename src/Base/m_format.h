// printf-like text formatting over typed arguments.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One argument of FormatText, tagged with its kind so that a directive that does
// not fit its argument is reported in the output instead of misread.
struct TFormatArg {
  enum Kind : uint8_t { kSigned, kUnsigned, kFloat, kText, kChar, kPointer };
  Kind kind;
  uint8_t bits;  // width of an integer argument: 32 or 64
  union {
    int64_t i;
    uint64_t u;
    long double f;
    const void* p;
  };
  std::string_view s;

  template <std::signed_integral T>
  TFormatArg(T v) : kind(kSigned), bits(sizeof(T) > 4 ? 64 : 32), i(v) {}
  template <std::unsigned_integral T>
  TFormatArg(T v) : kind(kUnsigned), bits(sizeof(T) > 4 ? 64 : 32), u(v) {}
  TFormatArg(bool v) : kind(kUnsigned), bits(32), u(v ? 1 : 0) {}
  TFormatArg(char c) : kind(kChar), bits(32), i(static_cast<unsigned char>(c)) {}
  TFormatArg(float v) : kind(kFloat), bits(32), f(v) {}
  TFormatArg(double v) : kind(kFloat), bits(64), f(v) {}
  TFormatArg(long double v) : kind(kFloat), bits(80), f(v) {}
  TFormatArg(const char* v) : kind(kText), bits(0), p(nullptr), s(v ? v : "") {}
  TFormatArg(char* v) : TFormatArg(static_cast<const char*>(v)) {}
  TFormatArg(std::string_view v) : kind(kText), bits(0), p(nullptr), s(v) {}
  TFormatArg(const std::string& v) : kind(kText), bits(0), p(nullptr), s(v) {}
  TFormatArg(const void* v) : kind(kPointer), bits(64), p(v) {}
  TFormatArg(void* v) : kind(kPointer), bits(64), p(v) {}
  template <class E>
    requires std::is_enum_v<E>
  TFormatArg(E v) : TFormatArg(static_cast<std::underlying_type_t<E>>(v)) {}
};

// Formats with the directives %d %i %u %x %X %o %c %s %f %e %E %g %G %p %%, the
// flags "-+ 0#", widths and precisions ("*" takes them from the arguments).
// Numbers always use '.' whatever the process locale. A directive whose argument
// is missing or of the wrong kind prints as "%!d(kind)".
std::string FormatTextList(std::string_view fmt, const TFormatArg* args, size_t count);

template <class... A>
std::string FormatText(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatTextList(fmt, nullptr, 0);
  } else {
    const TFormatArg list[] = {TFormatArg(args)...};
    return FormatTextList(fmt, list, sizeof...(A));
  }
}
