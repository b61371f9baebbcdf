/*
 * Provides the byte-wise text helpers used for names, lists and parsing. Trimming works on views
 * and copies only the result. The splitting functions differ just in how they find the separator;
 * they all pass its position and width to SplitAround, which trims and stores the two parts.
 * SplitByCharSet instead walks the text piece by piece and collects the pieces in a new list.
 */
#include "Base/m_strings.h"

#include <cstring>

namespace {

// Without the cast, bytes from 128 up would be negative where char is signed and count as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) < 33; }

std::string_view TrimView(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  // The backward scan stops at first, so an all-blank text gives an empty view.
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Splits around [pos, pos + width); npos leaves the whole text untrimmed on the left.
void SplitAround(std::string_view text, size_t pos, size_t width, std::string& left,
                 std::string& right) {
  if (pos == std::string_view::npos) {
    left = std::string(text);
    right.clear();
    return;
  }
  // For "key = v" with the separator at 4 and width 1, the parts are "key" and "v".
  left = std::string(TrimView(text.substr(0, pos)));
  right = std::string(TrimView(text.substr(pos + width)));
}

size_t FindInSet(std::string_view text, const TCharSet& set) {
  for (size_t i = 0; i < text.size(); ++i)
    if (set.Has(text[i])) return i;
  return std::string_view::npos;
}

}  // namespace

// Upper and lower case letters lie 32 apart in ASCII.
char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string UpperCaseAscii(std::string_view text) {
  std::string s(text);
  UpperCaseInPlace(s);
  return s;
}

void UpperCaseInPlace(std::string& text) {
  for (char& c : text) c = UpperChar(c);
}

std::string LowerCaseAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = LowerChar(c);
  return s;
}

std::string CapitalizeWords(std::string_view text, char separator) {
  std::string s = LowerCaseAscii(text);
  if (s.empty()) return s;
  // The text is already lower-cased, so the separator must be too for a letter to match. With '_',
  // "NEW_game" becomes "New_Game".
  const char sep = LowerChar(separator);
  s[0] = UpperChar(s[0]);
  // The previous character may already be upper-cased (a letter separator).
  for (size_t i = 1; i < s.size(); ++i)
    if (LowerChar(s[i - 1]) == sep) s[i] = UpperChar(s[i]);
  return s;
}

std::string MakeIdentifier(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(text.size() * 2);
  for (char c : text) {
    const char u = UpperChar(c);
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
      s += u;
    } else {
      // Unsigned, so that the shift gives a table index from 0 to 15 for bytes above 127 too. The
      // text "a b!" becomes "A20B21".
      const auto b = static_cast<unsigned char>(c);
      s += kHex[b >> 4];
      s += kHex[b & 15];
    }
  }
  return s;
}

std::string RemoveSpaces(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  return s;
}

int32_t CharPosition(char c, std::string_view text) {
  const size_t p = text.find(c);
  return p == std::string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

bool TextStartsWith(std::string_view prefix, std::string_view text) {
  return text.starts_with(prefix);
}

std::string StripQuotes(std::string_view text) {
  if (text.starts_with('"')) text.remove_prefix(1);
  // Tests the already shortened view, so a single quote character alone gives an empty text
  // instead of being removed twice.
  if (text.ends_with('"')) text.remove_suffix(1);
  return std::string(text);
}

std::string RightChars(std::string_view text, int32_t n) {
  // Must precede the conversion, which would turn a negative count into a huge one and return the
  // whole text.
  if (n <= 0) return {};
  const auto keep = static_cast<size_t>(n);
  return std::string(keep >= text.size() ? text : text.substr(text.size() - keep));
}

std::string PCharToText(const char* p) { return p ? std::string(p) : std::string(); }

char* PCharCopyBounded(char* dest, const char* src, int32_t max) {
  int32_t n = 0;
  if (src)
    while (n < max && src[n] != 0) ++n;
  if (n > 0) std::memcpy(dest, src, static_cast<size_t>(n));
  dest[n] = 0;
  return dest;
}

std::string TrimText(std::string_view text) { return std::string(TrimView(text)); }

void TrimInPlace(std::string& text) {
  const std::string_view kept = TrimView(text);
  // The view points into text, so its offset and size are taken before erase shifts the
  // characters. For "  ab " they are 2 and 2.
  const size_t first = static_cast<size_t>(kept.data() - text.data());
  const size_t size = kept.size();
  text.erase(0, first);
  text.resize(size);
}

void SplitAtChar(std::string_view text, std::string& left, std::string& right, char c) {
  SplitAround(text, text.find(c), 1, left, right);
}

std::string TextBeforeChar(std::string_view text, char c) {
  // When c is absent, find gives npos and substr takes everything.
  return std::string(text.substr(0, text.find(c)));
}

std::string TextAfterLastChar(std::string_view text, char c) {
  const size_t p = text.rfind(c);
  return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

void SplitAtDelimiter(std::string_view text, std::string& left, std::string& right,
                      std::string_view delimiter) {
  // find would report an empty delimiter at position 0, so it is treated as absent.
  const size_t p = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
  SplitAround(text, p, delimiter.size(), left, right);
}

// Follows the split rules: trimmed when the delimiter is found, the whole text unchanged
// otherwise.
std::string LeftOfDelimiter(std::string_view text, std::string_view delimiter) {
  std::string left, right;
  SplitAtDelimiter(text, left, right, delimiter);
  return left;
}

std::string RightOfDelimiter(std::string_view text, std::string_view delimiter) {
  std::string left, right;
  SplitAtDelimiter(text, left, right, delimiter);
  return right;
}

void SplitAtCharSet(std::string_view text, std::string& left, std::string& right,
                    const TCharSet& set) {
  // Whichever character of the set comes first is the separator, always one byte wide.
  SplitAround(text, FindInSet(text, set), 1, left, right);
}

std::string LeftOfCharSet(std::string_view text, const TCharSet& set) {
  std::string left, right;
  SplitAtCharSet(text, left, right, set);
  return left;
}

std::unique_ptr<TDStringList> SplitByCharSet(std::string_view text, const TCharSet& set) {
  auto list = std::make_unique<TDStringList>();
  while (true) {
    const size_t p = FindInSet(text, set);
    // Without a further separator p is npos and the piece is the whole rest. With ',' as the set,
    // "a, ,b" yields "a" and "b".
    const std::string_view piece = TrimView(text.substr(0, p));
    if (!piece.empty()) list->Add(piece);
    // Must come before the advance: npos + 1 wraps to 0, and the loop would never end.
    if (p == std::string_view::npos) break;
    text.remove_prefix(p + 1);
  }
  return list;
}
