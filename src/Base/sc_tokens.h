// Keyword lists with synonyms and the line-level text helpers the definition
// parsers share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/m_stringlist.h"

// A list of keywords; an entry may hold synonyms separated by commas, such as
// "REPLACE, REPLACES, REPLACING". The entry's index is the keyword's number.
class TTokenList : public TDStringList {
 public:
  // The entry equal to word (whole entry, any case), else the first entry with
  // a comma among whose trimmed synonyms word is; -1 when neither.
  virtual int32_t IndexOfToken(std::string_view word) const;
  // One entry per synonym, each with a TInteger of its entry's index as its
  // object. The caller frees the list and the boxed numbers.
  std::unique_ptr<TDStringList> GetTokenIndexList() const;
};

// A plain decimal number (one that survives TextToInt and IntToText
// unchanged) is its value; anything else is looked up among names[0..high],
// so "012" or "$C" count as names. -1 when not found.
int32_t SC_NumberOrToken(std::string_view text, const std::string_view* names, int32_t high);

// Every line trimmed and cut before "//" and then before ';'; lines left
// non-empty are kept, each followed by CR LF.
std::string SC_RemoveComments(std::string_view text);
// The line up to the first "//" outside double quotes.
std::string SC_StripLineComment(std::string_view line);
// Appends missing ")" or prefixes missing "(".
std::string SC_BalanceParentheses(std::string_view text);
// The parameters of "(a, (b, c), \"d, e\")": split at the commas outside
// quotes and nested parentheses, each trimmed, empty ones dropped. The outer
// pair of parentheses goes only when it encloses the whole text.
std::unique_ptr<TDStringList> SC_SplitParams(std::string_view text);
// At least two characters between matching ' or " with none of that quote inside.
bool SC_IsQuotedString(std::string_view text);
