// Text helpers: ASCII case mapping, trimming and splitting. Names are compared
// after these transformations, so no locale rules ever apply. "Blank" means any
// byte below 33. Returned positions are 1-based, 0 when not found.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/m_stringlist.h"

// A set of byte values.
struct TCharSet {
  std::bitset<256> bits;

  TCharSet() = default;
  explicit TCharSet(std::string_view chars) {
    for (char c : chars) Add(c);
  }
  void Add(char c) { bits.set(static_cast<unsigned char>(c)); }
  bool Has(char c) const { return bits.test(static_cast<unsigned char>(c)); }
};

// Only a-z and A-Z change; every other byte stays as it is.
std::string UpperCaseAscii(std::string_view text);
void UpperCaseInPlace(std::string& text);
std::string LowerCaseAscii(std::string_view text);
char UpperChar(char c);
char LowerChar(char c);

// Lower-cased, then the first character and every character right after the
// separator upper-cased.
std::string CapitalizeWords(std::string_view text, char separator);
// Upper-cased A-Z and 0-9 are kept, any other byte becomes two hex digits.
std::string MakeIdentifier(std::string_view text);
// Without ' ' (other blanks stay).
std::string RemoveSpaces(std::string_view text);
int32_t CharPosition(char c, std::string_view text);
// Case-sensitive.
bool TextStartsWith(std::string_view prefix, std::string_view text);
// One leading and one trailing '"' removed when present.
std::string StripQuotes(std::string_view text);
std::string RightChars(std::string_view text, int32_t n);
std::string PCharToText(const char* p);
// Copies at most `max` characters and always terminates; `dest` holds max + 1.
char* PCharCopyBounded(char* dest, const char* src, int32_t max);

std::string TrimText(std::string_view text);
void TrimInPlace(std::string& text);

// The splits trim both parts. Without the separator, `left` is the whole text
// untrimmed and `right` is empty.
void SplitAtChar(std::string_view text, std::string& left, std::string& right, char c);
// Untrimmed; the whole text when `c` is absent.
std::string TextBeforeChar(std::string_view text, char c);
std::string TextAfterLastChar(std::string_view text, char c);
void SplitAtDelimiter(std::string_view text, std::string& left, std::string& right,
                      std::string_view delimiter);
std::string LeftOfDelimiter(std::string_view text, std::string_view delimiter);
std::string RightOfDelimiter(std::string_view text, std::string_view delimiter);
void SplitAtCharSet(std::string_view text, std::string& left, std::string& right,
                    const TCharSet& set);
std::string LeftOfCharSet(std::string_view text, const TCharSet& set);
// The trimmed pieces between characters of the set; empty pieces are dropped.
std::unique_ptr<TDStringList> SplitByCharSet(std::string_view text, const TCharSet& set);
