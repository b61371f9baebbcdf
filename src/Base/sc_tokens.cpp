/*
 * Gives the definition parsers their word and line handling. TTokenList maps a word or one of its
 * synonyms to an entry index, and SC_NumberOrToken builds such a list on the fly when its text is
 * no plain number. The SC_ text helpers keep no state between calls and return new strings or
 * lists, leaving their input untouched.
 */
#include "Base/sc_tokens.h"

#include "Base/m_numtext.h"
#include "Base/m_object.h"
#include "Base/m_strings.h"

namespace {

std::unique_ptr<TDStringList> Synonyms(std::string_view entry) {
  return SplitByCharSet(entry, TCharSet(","));
}

}  // namespace

int32_t TTokenList::IndexOfToken(std::string_view word) const {
  // A whole entry wins even over a synonym in an earlier entry; the loop below can therefore skip
  // entries without a comma.
  const int32_t whole = IndexOf(word);
  if (whole >= 0) return whole;
  const std::string upper = UpperCaseAscii(word);
  for (int32_t i = 0; i < Count(); i++) {
    const std::string& entry = (*this)[i];
    if (entry.find(',') == std::string::npos) continue;
    const auto synonyms = Synonyms(entry);
    for (int32_t j = 0; j < synonyms->Count(); j++)
      if (UpperCaseAscii((*synonyms)[j]) == upper) return i;
  }
  return -1;
}

// Positions in the result differ from token numbers once an entry has synonyms: "A" and "B, C"
// give A, B, C with the numbers 0, 1, 1.
std::unique_ptr<TDStringList> TTokenList::GetTokenIndexList() const {
  auto list = std::make_unique<TDStringList>();
  for (int32_t i = 0; i < Count(); i++) {
    const std::string& entry = (*this)[i];
    if (entry.find(',') == std::string::npos) {
      list->AddObject(TrimText(entry), new TInteger(i));
      continue;
    }
    const auto synonyms = Synonyms(entry);
    for (int32_t j = 0; j < synonyms->Count(); j++) list->AddObject((*synonyms)[j], new TInteger(i));
  }
  return list;
}

int32_t SC_NumberOrToken(std::string_view text, const std::string_view* names, int32_t high) {
  // The round trip is the test for a number: "12" comes back unchanged, "012" comes back as "12"
  // and goes to the names. A number is not checked against high.
  const int32_t number = TextToInt(text);
  if (IntToText(number) == text) return number;
  TTokenList tokens;
  for (int32_t i = 0; i <= high; i++) tokens.Add(names[i]);
  return tokens.IndexOfToken(text);
}

std::string SC_RemoveComments(std::string_view text) {
  TDStringList lines;
  lines.SetTextStr(text);
  std::string result;
  for (int32_t i = 0; i < lines.Count(); i++) {
    // Trimming comes before the cuts, so an indented comment line becomes empty and is dropped,
    // while blanks between text and a comment stay. Quotes do not protect "//" or ";" here.
    std::string line = TrimText(lines[i]);
    line = line.substr(0, line.find("//"));
    line = line.substr(0, line.find(';'));
    if (!line.empty()) result += line + "\r\n";
  }
  return result;
}

std::string SC_StripLineComment(std::string_view line) {
  // An unclosed quote runs to the end of the line, so a "//" after it is kept.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); i++) {
    if (line[i] == '"') quoted = !quoted;
    else if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')
      return std::string(line.substr(0, i));
  }
  return std::string(line);
}

std::string SC_BalanceParentheses(std::string_view text) {
  // Only the totals count, not the order: "a)" becomes "(a)", but ")(" stays as it is.
  int64_t opening = 0, closing = 0;
  for (char c : text) {
    if (c == '(') opening++;
    else if (c == ')') closing++;
  }
  std::string result(text);
  if (closing < opening) result.append(static_cast<size_t>(opening - closing), ')');
  else if (opening < closing) result.insert(0, static_cast<size_t>(closing - opening), '(');
  return result;
}

std::unique_ptr<TDStringList> SC_SplitParams(std::string_view text) {
  auto list = std::make_unique<TDStringList>();
  std::string work = TrimText(text);
  if (work.size() >= 2 && work.front() == '(' && work.back() == ')') {
    // "(a)(b)" must keep its parentheses: the inner text closes one too many.
    int32_t depth = 0;
    bool encloses = true;
    for (size_t i = 1; i + 1 < work.size() && encloses; i++) {
      if (work[i] == '(') depth++;
      else if (work[i] == ')' && --depth < 0) encloses = false;
    }
    if (encloses) {
      // Only one pair goes: "((a,b))" becomes "(a,b)", whose comma is then nested, so the result
      // is a single parameter.
      work.front() = ' ';
      work.back() = ' ';
      work = TrimText(work);
    }
  }
  std::string part;
  auto flush = [&]() {
    std::string trimmed = TrimText(part);
    if (!trimmed.empty()) list->Add(trimmed);
    part.clear();
  };
  // Depth does not fall below zero, since a stray ")" would otherwise keep later commas from
  // splitting.
  int32_t depth = 0;
  bool quoted = false;
  for (char c : work) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && c == '(') depth++;
    else if (!quoted && c == ')' && depth > 0) depth--;
    else if (!quoted && c == ',' && depth == 0) {
      flush();
      continue;
    }
    part += c;
  }
  // The last parameter has no comma after it to trigger the flush.
  flush();
  return list;
}

bool SC_IsQuotedString(std::string_view text) {
  // This keeps a lone quote from matching itself as both ends; two quotes with nothing between
  // them pass.
  if (text.size() < 2) return false;
  const char quote = text.front();
  if (quote != '"' && quote != '\'') return false;
  if (text.back() != quote) return false;
  return text.substr(1, text.size() - 2).find(quote) == std::string_view::npos;
}
