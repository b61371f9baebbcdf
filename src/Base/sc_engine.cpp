/*
 * Cuts a definition text into tokens and turns them into strings, numbers or whole lines for a
 * parser. GetString drives ReadToken, which skips separators and comments and copies the next
 * token into a fixed buffer that the number readers and the matching calls work on; GetRawLine
 * reads the text directly instead. Position and line number advance as text is read, while
 * crossed_ tells whether a line break came before the current token, which is how the token-based
 * line readers find the end of a line. UnGet only marks the token to be handed out again and does
 * not move back.
 */
#include "Base/sc_engine.h"

#include <algorithm>
#include <cstring>
#include <cstdio>

#include "Base/c_print.h"
#include "Base/m_numtext.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"

namespace {

constexpr size_t kMaxToken = TScriptEngine::kTokenCapacity - 1;

// Byte classes: separators end tokens, '/' may start a comment.
enum : uint8_t { kTokenByte = 0, kSeparator = 1, kSlash = 2 };

struct TByteClasses {
  uint8_t of[256];
  constexpr TByteClasses() : of() {
    for (int c = 0; c < 256; ++c) of[c] = c <= 32 ? kSeparator : kTokenByte;
    for (char c : {'(', ')', ',', '{', '}'}) of[static_cast<unsigned char>(c)] = kSeparator;
    of[static_cast<unsigned char>('/')] = kSlash;
  }
};
constexpr TByteClasses kClasses;

// The cast keeps bytes above 127 from becoming negative indexes where char is signed.
inline uint8_t ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

bool ConvertFloat(std::string_view text, float& out) {
  // Two defaults tell a real zero from a failure: "0" gives 0 both times and passes, while "abc"
  // gives 0 and then 1 and is refused.
  out = TextToFloatDef(text, 0.0f);
  return out != 0.0f || TextToFloatDef(text, 1.0f) == 0.0f;
}

// The 64-bit form of the integer syntax: blanks, sign, then decimal digits or
// hexadecimal after '$', 'x', 'X', "0x", "0X"; the whole text, within int64.
bool ConvertInt64(std::string_view text, int64_t& out) {
  out = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return false;
  // The negative side reaches one further, to 2^63, so that the lowest int64 can be read.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    uint64_t digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    // Tested before multiplying, so value never wraps. At limit 9223372036854775807 with value
    // 922337203685477580, a digit 7 passes, as the quotient is that same number, and a digit 8
    // fails, as the quotient is one less.
    if (value > (limit - digit) / base) return false;
    value = value * base + digit;
  }
  out = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
  return true;
}

// The same syntax within 32 bits. Not TextToInt: that one also takes '#'.
bool ConvertInt32(std::string_view text, int32_t& out) {
  int64_t value;
  const bool ok = ConvertInt64(text, value) && value >= INT32_MIN && value <= INT32_MAX;
  out = ok ? static_cast<int32_t>(value) : 0;
  return ok;
}

// Plain stdio: a folder opens but fails on reading, which streams would throw on.
bool ReadWholeFile(std::string_view name, std::string& text) {
  std::FILE* file = std::fopen(I_NativePath(name).c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

}  // namespace

TScriptEngine::TScriptEngine(std::string_view text)
    : ignore_(std::make_unique<TDStringList>()), aliases_(std::make_unique<TDStringList>()) {
  // A virtual call from a constructor runs this class's own SetText, so an override in a derived
  // class does not see this first text.
  SetText(text);
}

// Defined here because the header only forward-declares TDStringList, and deleting the lists needs
// the complete type.
TScriptEngine::~TScriptEngine() = default;

std::unique_ptr<TScriptEngine> TScriptEngine::CreateFromFile(std::string_view name) {
  auto engine = std::make_unique<TScriptEngine>();
  if (!engine->SetTextFromFile(name)) return nullptr;
  return engine;
}

void TScriptEngine::SetText(std::string_view text) {
  text_.assign(text.data(), text.size());
  position_ = 0;
  line_ = 1;
  end_ = false;
  unget_ = false;
}

bool TScriptEngine::SetTextFromFile(std::string_view name) {
  std::string text;
  // The file goes into a local string first, so a failed read leaves the current text and position
  // as they were.
  if (!ReadWholeFile(name, text)) {
    ScriptErrorFmt("TScriptEngine.SetTextFromFile(): Can not read file \"%s\"", name);
    return false;
  }
  SetText(text);
  return true;
}

void TScriptEngine::Reset() {
  text_.clear();
  text_.shrink_to_fit();
  position_ = 0;
  line_ = 1;
  end_ = false;
  unget_ = false;
}

void TScriptEngine::CloseDepth(int32_t& depth, const char* message) {
  // A closing bracket with none open is reported and the depth goes back to 0, so one stray
  // bracket does not spoil the count for later ones.
  if (--depth >= 0) return;
  WarnWithListing(FormatText(message, line_));
  depth = 0;
}

void TScriptEngine::SkipSeparators() {
  const char* p = text_.data();
  const size_t n = text_.size();
  while (position_ < n && ClassOf(p[position_]) == kSeparator) {
    switch (p[position_]) {
      case '\n':
        ++line_;
        crossed_ = true;
        break;
      case '{': ++brace_depth_; break;
      case '}':
        CloseDepth(brace_depth_,
                   "TScriptEngine.GetString(): Closing bracket \"}\" found at line %d without "
                   "opening bracket \"{\"");
        break;
      case '(': ++paren_depth_; break;
      case ')':
        CloseDepth(paren_depth_,
                   "TScriptEngine.GetString(): Closing parenthesis \")\" found at line %d without "
                   "opening parenthesis \"(\"");
        break;
      default: break;
    }
    ++position_;
  }
}

bool TScriptEngine::ReadToken() {
  crossed_ = false;
  const char* p = text_.data();
  const size_t n = text_.size();
  for (;;) {
    SkipSeparators();
    if (position_ >= n) {
      end_ = true;
      return false;
    }
    if (p[position_] != '/') break;
    if (position_ + 1 < n && p[position_ + 1] == '/') {
      // The line break stays for SkipSeparators to count.
      while (position_ < n && p[position_] != '\n' && p[position_] != '\r') ++position_;
    } else {
      ++position_;  // a lone slash never starts a token
    }
  }

  size_t start = position_;
  size_t length;
  if (p[position_] == '"') {
    ++start;
    // The search for the closing quote runs over the whole rest of the text, so a string may hold
    // brackets, "//" and line breaks, or be empty. With no closing quote it runs to the end of the
    // text or the length limit.
    const void* quote = std::memchr(p + start, '"', n - start);
    const size_t stop = quote ? static_cast<const char*>(quote) - p : n;
    length = std::min(stop - start, kMaxToken);
    // Behind the closing quote, or the byte after a cut; never past the end.
    position_ = std::min(start + length + 1, n);
    // Line breaks inside a string still are lines of the text.
    line_ += static_cast<int32_t>(std::count(p + start, p + position_, '\n'));
  } else {
    // A longer run is cut at 1023 characters and the next read goes on with the rest as a new
    // token: 1500 characters give 1023 and 477.
    const size_t limit = std::min(n, start + kMaxToken);
    size_t i = start;
    while (i < limit) {
      const uint8_t cls = ClassOf(p[i]);
      // A slash ends a token only when a second one follows: a/b is one token, while a//b gives a
      // and leaves the comment to the next read.
      if (cls == kSeparator || (cls == kSlash && i + 1 < n && p[i + 1] == '/')) break;
      ++i;
    }
    length = i - start;
    position_ = i;
  }
  std::memcpy(token_, p + start, length);
  token_[length] = 0;
  token_length_ = length;
  return true;
}

bool TScriptEngine::Ignored() const {
  return ignore_->GetCount() > 0 && ignore_->IndexOf(RawToken()) >= 0;
}

bool TScriptEngine::GetString() {
  // The token, crossed_ and line_ still hold what the last read left, so handing the token out
  // again needs only the flag cleared.
  if (unget_) {
    unget_ = false;
    return true;
  }
  do {
    if (!ReadToken()) return false;
  } while (Ignored());
  return true;
}

bool TScriptEngine::MustGetString() {
  if (GetString()) return true;
  WarnWithListing(FormatText("TScriptEngine.MustGetString(): Missing string at Line %d", line_));
  return false;
}

bool TScriptEngine::GetInteger() {
  if (!GetString()) return false;
  // A bad number still uses up its token and leaves number_ at 0.
  if (ConvertInt32(RawToken(), number_)) return true;
  WarnWithListing(FormatText("TScriptEngine.GetInteger(): Bad numeric constant \"%s\" at Line %d",
                             RawToken(), line_));
  return false;
}

bool TScriptEngine::MustGetInteger() {
  if (GetInteger()) return true;
  WarnWithListing(FormatText("TScriptEngine.MustGetInteger(): Missing integer at Line %d", line_));
  return false;
}

bool TScriptEngine::GetLongWord() {
  if (!GetString()) return false;
  int64_t value;
  const bool ok = ConvertInt64(RawToken(), value);
  // Keeps the low 32 bits, so "-1" gives 4294967295 and "4294967297" gives 1.
  long_word_ = static_cast<uint32_t>(value);
  if (ok) return true;
  WarnWithListing(FormatText("TScriptEngine.GetLongWord(): Bad numeric constant \"%s\" at Line %d",
                             RawToken(), line_));
  return false;
}

bool TScriptEngine::MustGetLongWord() {
  if (GetLongWord()) return true;
  WarnWithListing(FormatText("TScriptEngine.MustGetLongWord(): Missing LongWord at Line %d", line_));
  return false;
}

bool TScriptEngine::GetFloat() {
  if (!GetString()) return false;
  if (ConvertFloat(RawToken(), float_)) return true;
  WarnWithListing(FormatText("TScriptEngine.GetFloat(): Bad numeric constant \"%s\" at Line %d",
                             RawToken(), line_));
  return false;
}

bool TScriptEngine::MustGetFloat() {
  if (GetFloat()) return true;
  WarnWithListing(FormatText("TScriptEngine.MustGetFloat(): Missing float at Line %d", line_));
  return false;
}

std::string TScriptEngine::CurrentToken() const {
  if (aliases_->GetCount() > 0) {
    // Alias names and values are stored in upper case, so an alias foo with the value Bar makes
    // the token Foo read as BAR. The number and line readers use RawToken and apply no alias.
    const int32_t i = aliases_->IndexOfName(UpperCaseAscii(RawToken()));
    if (i >= 0) return aliases_->GetValueFromIndex(i);
  }
  return std::string(RawToken());
}

bool TScriptEngine::MatchString(std::string_view word) const {
  return UpperCaseAscii(word) == UpperCaseAscii(CurrentToken());
}

int32_t TScriptEngine::IndexInList(const TDStrings& list) const {
  const std::string token = UpperCaseAscii(CurrentToken());
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (UpperCaseAscii(list.Get(i)) == token) return i;
  return -1;
}

void TScriptEngine::AddIgnoreToken(std::string_view word) { ignore_->Add(UpperCaseAscii(word)); }

void TScriptEngine::AddAlias(std::string_view name, std::string_view value) {
  aliases_->Add(UpperCaseAscii(std::string(name) + "=" + std::string(value)));
}

void TScriptEngine::ClearAliases() { aliases_->Clear(); }

template <class Join>
void TScriptEngine::ReadLineTokens(Join join) {
  if (!GetString()) return;
  // A token from a later line means the current line has no more. It is given back with crossed_
  // still set, so a second call right away also finds nothing; GetString must take that token
  // first.
  if (crossed_) {
    UnGet();
    return;
  }
  do {
    join(RawToken());
    if (!GetString()) return;
  } while (!crossed_);
  UnGet();
}

std::string TScriptEngine::GetStringEOL() {
  std::string result;
  ReadLineTokens([&](std::string_view token) {
    if (!result.empty()) result += ' ';
    result += token;
  });
  return result;
}

std::string TScriptEngine::GetStringEOLQuoted() {
  std::string result;
  bool first = true;
  ReadLineTokens([&](std::string_view token) {
    if (!first) result += ' ';
    first = false;
    result += '"';
    result += token;
    result += '"';
  });
  return result;
}

std::unique_ptr<TDStringList> TScriptEngine::GetTokensEOL() {
  auto list = std::make_unique<TDStringList>();
  ReadLineTokens([&](std::string_view token) { list->Add(std::string(token)); });
  return list;
}

std::string TScriptEngine::GetLineRest() {
  const size_t n = text_.size();
  if (position_ < n) {
    const char c = text_[position_];
    // Without this test GetRawLine would step over the line feed and return the next line instead.
    if (c == '\n' || c == '\r' || (c == '/' && position_ + 1 < n && text_[position_ + 1] == '/')) return {};
  }
  return GetRawLine();
}

std::string TScriptEngine::GetRawLine() {
  std::string result;
  const size_t n = text_.size();
  if (position_ >= n) {
    end_ = true;
    return result;
  }
  // Stepping over a line feed starts the next line: it counts like any other.
  if (text_[position_] == '\n') ++line_;
  // The byte under position_, normally the separator that ended the token, is stepped over and not
  // returned: after the token title in "title Hello, you" the result is "Hello, you". Comments are
  // kept as text, and brackets passed here do not change the depths. The closing line feed stays
  // for the next read to count.
  ++position_;
  while (position_ < n && text_[position_] != '\n') {
    if (text_[position_] != '\r') result += text_[position_];
    ++position_;
  }
  if (position_ >= n) end_ = true;
  return result;
}

void TScriptEngine::ScriptError(std::string_view message) const { I_Warning("%s\r\n", message); }

void TScriptEngine::WarnWithListing(const std::string& message) const {
  ScriptError(message);
  PrintScriptLines(line_, 2);
}

void TScriptEngine::PrintScriptLines(int32_t line, int32_t n) const {
  const std::string rule = std::string(74, '=') + "\r\n";
  I_Warning(rule);
  const int64_t first = std::max<int64_t>(0, int64_t{line} - n - 1);
  const int64_t last = int64_t{line} + n - 1;
  const std::string_view text(text_);
  size_t start = 0;
  for (int64_t index = 0; index <= last && start < text.size(); ++index) {
    size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    if (index >= first) {
      std::string_view content = text.substr(start, stop - start);
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      I_Warning("%.5d%s%s\r\n", index, index == int64_t{line} - 1 ? " *** " : "     ",
                              content);
    }
    start = stop + 1;
  }
  I_Warning(rule);
  I_Warning("\r\n");
}
