/*
 * Builds text from a printf-like pattern and arguments that carry their own kind, so a conversion
 * is checked against its argument and a mismatch leaves a visible marker in the output.
 * FormatTextList parses flags, width, precision and letter into a directive, then takes arguments
 * from left to right, those for '*' before the value itself. The integer and float formatters make
 * the sign or prefix apart from the digits, and Pad joins the two within the field width.
 */
#include "m_format.h"

#include <charconv>
#include <cmath>

namespace {

struct TDirective {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  // For width and precision -1 means not given, which differs from an explicit precision of 0.
  int64_t width = -1;
  int64_t precision = -1;
  char conv = 0;
};

const char* KindName(const TFormatArg& a) {
  switch (a.kind) {
    case TFormatArg::kSigned: return "int";
    case TFormatArg::kUnsigned: return "unsigned";
    case TFormatArg::kFloat: return "float";
    case TFormatArg::kText: return "text";
    case TFormatArg::kChar: return "char";
    case TFormatArg::kPointer: return "pointer";
  }
  return "?";
}

std::string Digits(uint64_t v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // A 64-bit value needs at most 22 digits in octal, the smallest base used here.
  char buf[32];
  int n = 0;
  // Digits arrive lowest first and are reversed below; testing at the end lets zero still give
  // "0".
  do {
    buf[n++] = set[v % base];
    v /= base;
  } while (v != 0);
  std::string out;
  while (n > 0) out += buf[--n];
  return out;
}

// Puts sign/prefix and body together within the field width.
void Pad(std::string& out, const TDirective& sp, std::string_view prefix, std::string_view body,
         bool zeroAllowed) {
  int64_t len = static_cast<int64_t>(prefix.size() + body.size());
  int64_t fill = sp.width > len ? sp.width - len : 0;
  // Tested first, so '-' overrides '0'.
  if (sp.left) {
    out += prefix;
    out += body;
    out.append(static_cast<size_t>(fill), ' ');
  } else if (sp.zero && zeroAllowed) {
    // Zeros go between the sign and the digits: -5 in width 4 gives "-005", whereas blanks would
    // give "  -5".
    out += prefix;
    out.append(static_cast<size_t>(fill), '0');
    out += body;
  } else {
    out.append(static_cast<size_t>(fill), ' ');
    out += prefix;
    out += body;
  }
}

void FormatInteger(std::string& out, const TDirective& sp, const TFormatArg& a) {
  bool negative = false;
  uint64_t magnitude;
  const bool isSignedConv = sp.conv == 'd' || sp.conv == 'i';
  if (a.kind == TFormatArg::kSigned || a.kind == TFormatArg::kChar) {
    if (isSignedConv) {
      negative = a.i < 0;
      // Negating as unsigned keeps INT64_MIN from overflowing; its magnitude is 2^63.
      magnitude = negative ? 0 - static_cast<uint64_t>(a.i) : static_cast<uint64_t>(a.i);
    } else {
      // A 32-bit argument is narrowed first, so -1 under %x gives ffffffff and not sixteen f's.
      magnitude = a.bits == 32 ? static_cast<uint32_t>(a.i) : static_cast<uint64_t>(a.i);
    }
  } else {
    magnitude = a.u;
  }
  unsigned base = 10;
  if (sp.conv == 'x' || sp.conv == 'X') base = 16;
  if (sp.conv == 'o') base = 8;
  std::string body = Digits(magnitude, base, sp.conv == 'X');
  if (sp.precision >= 0) {
    if (sp.precision == 0 && magnitude == 0) body.clear();
    if (static_cast<int64_t>(body.size()) < sp.precision)
      body.insert(0, static_cast<size_t>(sp.precision) - body.size(), '0');
  }
  std::string prefix;
  if (negative) prefix = "-";
  else if (isSignedConv && sp.plus) prefix = "+";
  else if (isSignedConv && sp.space) prefix = " ";
  if (sp.alt && base == 16 && magnitude != 0) prefix += sp.conv == 'X' ? "0X" : "0x";
  // This follows the precision padding, so a zero already in front is enough: 8 under "%#.3o"
  // stays 010.
  if (sp.alt && base == 8 && (body.empty() || body[0] != '0')) body.insert(0, "0");
  // An explicit precision turns zero filling off: 7 under "%05.3d" gives two blanks and 007.
  Pad(out, sp, prefix, body, sp.precision < 0);
}

void FormatFloat(std::string& out, const TDirective& sp, long double v) {
  const bool upper = sp.conv == 'E' || sp.conv == 'G' || sp.conv == 'F';
  std::string prefix;
  // The sign bit is tested instead of v < 0, so that negative zero keeps its minus.
  if (std::signbit(v)) {
    prefix = "-";
    v = -v;
  } else if (sp.plus) {
    prefix = "+";
  } else if (sp.space) {
    prefix = " ";
  }
  std::string body;
  if (std::isnan(v)) {
    body = upper ? "NAN" : "nan";
  } else if (std::isinf(v)) {
    body = upper ? "INF" : "inf";
  } else {
    std::chars_format fmt = std::chars_format::fixed;
    int precision = sp.precision < 0 ? 6 : static_cast<int>(sp.precision > 4000 ? 4000 : sp.precision);
    char lower = static_cast<char>(sp.conv | 0x20);
    if (lower == 'e') fmt = std::chars_format::scientific;
    if (lower == 'g') fmt = std::chars_format::general;
    if (lower == 'g' && precision == 0) precision = 1;
    // The largest 80-bit value has 4933 digits before the point, so this leaves room for them, the
    // point and the requested decimals.
    std::string buf(precision + 5000, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    body.assign(buf.data(), r.ptr);
    if (upper)
      for (char& c : body)
        if (c == 'e') c = 'E';
  }
  // Infinity and NaN are padded with blanks even under the '0' flag.
  Pad(out, sp, prefix, body, std::isfinite(v));
}

// Widths and precisions beyond this are cut, so that neither a long digit run
// in the format nor an extreme argument can overflow or exhaust memory.
constexpr int64_t kMaxField = 1 << 20;

int64_t FieldDigit(int64_t v, char digit) {
  // The first digit replaces the -1 of "not given": "12" goes from -1 to 1 to 12. Cutting after
  // each digit keeps the multiplication small.
  v = (v < 0 ? 0 : v) * 10 + (digit - '0');
  return v > kMaxField ? kMaxField : v;
}

// A text given to %d shows as "%!d(text)"; with no argument left it shows as "%!d(missing)".
void Mismatch(std::string& out, const TDirective& sp, const TFormatArg* a) {
  out += "%!";
  out += sp.conv;
  out += '(';
  out += a ? KindName(*a) : "missing";
  out += ')';
}

}  // namespace

std::string FormatTextList(std::string_view fmt, const TFormatArg* args, size_t count) {
  std::string out;
  out.reserve(fmt.size() + 16);
  size_t next = 0;
  auto take = [&]() -> const TFormatArg* { return next < count ? &args[next++] : nullptr; };
  auto takeInt = [&](int64_t& v) {
    // The argument is used up even when its kind is wrong.
    const TFormatArg* a = take();
    if (!a || (a->kind != TFormatArg::kSigned && a->kind != TFormatArg::kUnsigned)) return false;
    v = a->kind == TFormatArg::kSigned ? a->i : static_cast<int64_t>(a->u);
    return true;
  };

  for (size_t pos = 0; pos < fmt.size(); ++pos) {
    char c = fmt[pos];
    if (c != '%') {
      out += c;
      continue;
    }
    if (pos + 1 < fmt.size() && fmt[pos + 1] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    size_t start = pos++;
    TDirective sp;
    // A leading 0 is taken as a flag here, so "%08d" means zero fill with width 8.
    for (; pos < fmt.size(); ++pos) {
      char f = fmt[pos];
      if (f == '-') sp.left = true;
      else if (f == '+') sp.plus = true;
      else if (f == ' ') sp.space = true;
      else if (f == '0') sp.zero = true;
      else if (f == '#') sp.alt = true;
      else break;
    }
    bool badStar = false;
    if (pos < fmt.size() && fmt[pos] == '*') {
      ++pos;
      if (!takeInt(sp.width)) badStar = true;
      if (sp.width < 0) {
        sp.left = true;
        // A negative '*' width means left alignment in its absolute value; the range test comes
        // first because INT64_MIN can not be negated.
        sp.width = sp.width < -kMaxField ? kMaxField : -sp.width;
      }
    } else {
      while (pos < fmt.size() && fmt[pos] >= '0' && fmt[pos] <= '9')
        sp.width = FieldDigit(sp.width, fmt[pos++]);
    }
    if (pos < fmt.size() && fmt[pos] == '.') {
      ++pos;
      sp.precision = 0;
      if (pos < fmt.size() && fmt[pos] == '*') {
        ++pos;
        if (!takeInt(sp.precision)) badStar = true;
        // A negative '*' precision counts as not given.
        if (sp.precision < 0) sp.precision = -1;
      } else {
        while (pos < fmt.size() && fmt[pos] >= '0' && fmt[pos] <= '9')
          sp.precision = FieldDigit(sp.precision, fmt[pos++]);
      }
    }
    if (sp.width > kMaxField) sp.width = kMaxField;
    if (sp.precision > kMaxField) sp.precision = kMaxField;
    while (pos < fmt.size() && std::string_view("hlLqjzt").find(fmt[pos]) != std::string_view::npos) ++pos;
    // Size prefixes are skipped without effect, since the arguments know their own size.
    if (fmt.substr(pos, 3) == "I64") pos += 3;
    if (pos >= fmt.size()) {
      // A directive cut off by the end of the pattern is copied as it stands, so "100%" prints
      // unchanged.
      out.append(fmt.substr(start));
      break;
    }
    sp.conv = fmt[pos];
    if (badStar) {
      // The value's argument is not taken in this case and goes to the next directive.
      Mismatch(out, sp, nullptr);
      continue;
    }
    const TFormatArg* a = take();
    switch (sp.conv) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
        if (a && (a->kind == TFormatArg::kSigned || a->kind == TFormatArg::kUnsigned ||
                  a->kind == TFormatArg::kChar))
          FormatInteger(out, sp, *a);
        else
          Mismatch(out, sp, a);
        break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        if (a && a->kind == TFormatArg::kFloat) FormatFloat(out, sp, a->f);
        else Mismatch(out, sp, a);
        break;
      case 's':
        if (a && a->kind == TFormatArg::kText) {
          std::string_view s = a->s;
          if (sp.precision >= 0 && static_cast<size_t>(sp.precision) < s.size())
            s = s.substr(0, static_cast<size_t>(sp.precision));
          Pad(out, sp, "", s, false);
        } else {
          Mismatch(out, sp, a);
        }
        break;
      case 'c':
        if (a && (a->kind == TFormatArg::kChar || a->kind == TFormatArg::kSigned ||
                  a->kind == TFormatArg::kUnsigned)) {
          // Just the low byte is kept: 321 prints as 'A', which is 65.
          char ch = static_cast<char>(a->kind == TFormatArg::kUnsigned ? a->u : a->i);
          Pad(out, sp, "", std::string_view(&ch, 1), false);
        } else {
          Mismatch(out, sp, a);
        }
        break;
      case 'p':
        if (a && a->kind == TFormatArg::kPointer)
          Pad(out, sp, "0x", Digits(reinterpret_cast<uintptr_t>(a->p), 16, false), false);
        else
          Mismatch(out, sp, a);
        break;
      default:
        out.append(fmt.substr(start, pos - start + 1));
        // An unknown letter is copied literally and its argument given back, so "%y %d" with 5
        // gives "%y 5".
        if (a) --next;
        break;
    }
  }
  return out;
}
