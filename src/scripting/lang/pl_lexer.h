// The tokens of the script language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TPLTok : uint8_t {
  PT_End,
  PT_Ident,
  PT_Keyword,  // text holds the upper-case word
  PT_Int,
  PT_Real,
  PT_String,
  PT_Symbol,  // text holds the symbol
  PT_Bad,
};

struct TPLToken {
  TPLTok kind = PT_End;
  std::string text;  // identifiers and keywords upper case; string contents
  std::string spelling;
  uint64_t intValue = 0;
  double realValue = 0;
  long double realExact = 0;  // the literal in Extended precision
  size_t offset = 0;
};

// Splits a preprocessed text; a bad character or an open string or comment
// ends the list with a PT_Bad token at its place. Host texts may name
// classes with a leading '!', which scripts cannot write. `keywords`, when
// given, replaces the language's reserved words (upper case, sorted).
std::vector<TPLToken> PL_Tokenize(const std::string& text, bool hostNames = false,
                                  const std::vector<std::string>* keywords = nullptr);
bool PL_IsKeyword(const std::string& upper);
