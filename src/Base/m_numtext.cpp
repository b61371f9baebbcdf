/*
 * Converts numbers to text and text to numbers, independent of the process locale. The readers
 * share strict parsers that must use up the whole text and write their result just on success; the
 * public functions turn a failure into zero or the caller's default. The Is...Text tests look at
 * characters alone and check no range, so a text they accept may still fail to convert.
 */
#include "m_numtext.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "m_format.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits of `base` filling the whole text, their value at most `limit`.
bool ParseDigits(std::string_view s, unsigned base, uint64_t limit, uint64_t& out) {
  // A bare sign or prefix such as "-" or "$" arrives here empty and is refused.
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = HexValue(c);
    if (d < 0 || static_cast<unsigned>(d) >= base) return false;
    // Tests for overflow before multiplying. With limit 2147483647 and v 214748364, a 7 passes
    // because (limit - 7) / 10 is 214748364, while an 8 gives 214748363 and fails.
    if (v > (limit - static_cast<unsigned>(d)) / base) return false;
    v = v * base + static_cast<unsigned>(d);
  }
  out = v;
  return true;
}

// Blanks, a sign, then decimal digits or a hexadecimal number after '$', 'x',
// 'X', "0x" or "0X"; the whole text must be used. Narrow: within int32; wide:
// decimal within int64, hexadecimal up to 16 digits.
bool ParseNumber(std::string_view s, bool wide, int64_t& out) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  s.remove_prefix(i);
  unsigned base = 10;
  if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // A negative number may reach one further, so "-2147483648" is read. Hexadecimal has the same
  // narrow limit: "$FFFFFFFF" fails here and is read only when `wide` is set.
  uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  if (wide) limit = base == 16 ? UINT64_MAX : negative ? uint64_t{1} << 63 : INT64_MAX;
  uint64_t v = 0;
  if (!ParseDigits(s, base, limit, v)) return false;
  // Negating in unsigned arithmetic also covers the lowest value, which has no positive
  // counterpart.
  out = static_cast<int64_t>(negative ? 0 - v : v);
  return true;
}

bool ParseInt(std::string_view s, int32_t& out) {
  int64_t v = 0;
  if (!ParseNumber(s, false, v)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool TryTextToInt(std::string_view text, int32_t& out) {
  if (ParseInt(text, out)) return true;
  if (text.starts_with("0x")) return ParseInt("$" + std::string(text.substr(2)), out);
  if (text.starts_with("-0x")) {
    if (!ParseInt("$" + std::string(text.substr(3)), out)) return false;
    out = static_cast<int32_t>(0u - static_cast<uint32_t>(out));
    return true;
  }
  // The rest goes through the full parser, so "#-5" gives -5.
  if (text.starts_with('#')) return ParseInt(text.substr(1), out);
  return false;
}

// Blanks around, a sign, digits with '.' as the mark, an exponent. The
// reader's "inf" and "nan" spellings are not numbers here.
bool ParseFloat(std::string_view s, long double& out) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // The sign is already gone, and from_chars would accept a minus of its own; requiring a digit or
  // point here refuses "--5" as well as "inf" and "nan".
  if (s.empty() || !(IsDigitChar(s[0]) || s[0] == '.')) return false;
  long double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Trailing characters and values out of range both count as failure.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = negative ? -v : v;
  return true;
}

// A comma is tried as the decimal mark only after the text fails as it stands. "1,5" gives 1.5,
// but "1,000.5" turns into "1.000.5" and is refused.
bool TryTextToFloat(std::string_view text, long double& out) {
  if (ParseFloat(text, out)) return true;
  std::string dotted(text);
  for (char& c : dotted)
    if (c == ',') c = '.';
  return ParseFloat(dotted, out);
}

// The width is a minimum: 42 at width 4 with '0' becomes "0042", and a longer number is never cut.
std::string Pad(int32_t width, int64_t n, char fill) {
  std::string s = IntToText(n);
  if (width > 0 && s.size() < static_cast<size_t>(width)) s.insert(0, width - s.size(), fill);
  return s;
}

}  // namespace

std::string IntToText(int64_t n) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

std::string IntToTextZeroPad(int32_t width, int64_t n) { return Pad(width, n, '0'); }
std::string IntToTextSpacePad(int32_t width, int64_t n) { return Pad(width, n, ' '); }

// Writes up to 15 significant digits without trailing zeros. The single 0.1 widens to
// 0.10000000149011611..., whose sixteenth digit is 1, so it prints as "0.100000001490116".
std::string FloatToText(float x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  if (x == 0) return "0";
  // Every digit of the exact widened value (a single has at most 112), then
  // rounded to 15 with a tie going away from zero, as decimal rounding does;
  // to_chars at 15 digits would round a tie to even.
  char buf[160];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::fabs(x)),
                         std::chars_format::scientific, 120);
  std::string_view sci(buf, r.ptr - buf);
  size_t e = sci.find('e');
  int exponent = 0;
  // from_chars accepts a minus but no plus, hence the extra step over '+'.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  // The first 16 digits: the 15 kept and the one that rounds them.
  std::string digits = std::string(sci.substr(0, 1)).append(sci.substr(2, 15));
  const bool roundUp = digits[15] >= '5';
  digits.resize(15);
  // The carry runs left through the nines. If all 15 were nines, they become a 1 followed by zeros
  // and the exponent rises by one.
  if (roundUp) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.insert(0, 1, '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = x < 0 ? "-" : "";
  // Exponents from -5 to 14 print plainly: digits "15" give "0.000015" at -5 and "1500" at 3.
  // Outside that range the form is like "1.5E20", with no plus sign.
  if (exponent < -5 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return out;
}

// `prec` is the part between '%' and 'f', point included: ".2" makes "%.2f".
std::string FloatToTextPrec(std::string_view prec, float x) {
  return FormatText("%" + std::string(prec) + "f", x);
}

int32_t TextToInt(std::string_view text) { return TextToIntDef(text, 0); }

int32_t TextToIntDef(std::string_view text, int32_t def) {
  int32_t v;
  return TryTextToInt(text, v) ? v : def;
}

long double TextToFloat(std::string_view text) {
  long double v;
  return TryTextToFloat(text, v) ? v : 0;
}

float TextToFloatDef(std::string_view text, float def) {
  long double v;
  return TryTextToFloat(text, v) ? static_cast<float>(v) : def;
}

// Spaces and control characters around the word are dropped and case is ignored; whatever is not
// one of the three accepted words is false.
bool TextToBool(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) < 33) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 33) text.remove_suffix(1);
  std::string up(text);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return up == "TRUE" || up == "YES" || up == "1";
}

std::string BoolToText(bool b) { return b ? "TRUE" : "FALSE"; }
int32_t BoolToInt(bool b) { return b ? 1 : 0; }

int32_t IfThenInt(bool c, int32_t a, int32_t b) { return c ? a : b; }
std::string IfThenText(bool c, std::string_view a, std::string_view b) {
  return std::string(c ? a : b);
}

int32_t TextToIntBits(std::string_view text) {
  int64_t v = 0;
  // ParseNumber takes "0x", "$" and "x" itself; '#' is this reader's own.
  const bool ok = ParseNumber(text, true, v) || (text.starts_with('#') && ParseNumber(text.substr(1), true, v));
  // Keeps the low 32 bits, so "$FFFFFFFF" gives -1 and "4294967297" gives 1. Unreadable text gives
  // 0.
  return ok ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))) : 0;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsDigitsText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigitChar(c)) return false;
  return true;
}

// One leading minus is allowed, but no plus, blanks or prefix; "-" alone fails.
bool IsIntegerText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return IsDigitsText(text);
}

// A point or comma may appear once anywhere, so "5." and ",5" pass, while "." lacks a digit and
// "1e5" has a letter.
bool IsFloatText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  bool digit = false, mark = false;
  for (char c : text) {
    if (IsDigitChar(c)) {
      digit = true;
    } else if ((c == '.' || c == ',') && !mark) {
      mark = true;
    } else {
      return false;
    }
  }
  return digit;
}
