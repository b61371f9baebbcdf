/*
 * Turns script text into a flat token list in one left-to-right pass. Each round skips blanks and
 * comments, picks the token class from the next character and appends one token with its start
 * offset. Words are looked up in upper case, so their case does not matter, while numbers are
 * converted on the spot and strings are stored decoded. The list ends with PT_End, or with PT_Bad
 * at the first thing that cannot be read, so the last token tells whether the pass succeeded.
 */
#include "scripting/lang/pl_lexer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "scripting/lang/pl_text.h"

namespace {

// Sorted ascending in byte order.
const char* const kKeywords[] = {
    "AND", "ARRAY", "AS", "BEGIN", "CASE", "CHR", "CLASS", "CONST", "CONSTRUCTOR", "DESTRUCTOR", "DIV", "DO",
    "DOWNTO", "ELSE", "END", "EVENT", "EXCEPT", "EXIT", "EXPORT", "EXTERNAL", "FINALIZATION", "FINALLY", "FOR",
    "FORWARD", "FUNCTION", "GOTO", "IF", "IMPLEMENTATION", "IN", "INHERITED", "INITIALIZATION", "INTERFACE", "IS",
    "LABEL", "MOD", "NIL", "NOT", "OF", "OR", "ORD", "OUT", "OVERRIDE", "PRIVATE", "PROCEDURE", "PROGRAM",
    "PROPERTY", "PROTECTED", "PUBLIC", "PUBLISHED", "RECORD", "REPEAT", "SET", "SHL", "SHR", "TASK", "THEN", "TO",
    "TRY", "TYPE", "UNIT", "UNTIL", "USES", "VAR", "VIRTUAL", "WHILE", "WITH", "XOR"};

bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool PL_IsKeyword(const std::string& upper) {
  // The search compares bytes with strcmp, which is why the table must stay sorted; it yields the
  // first entry not below the word, so equality is still checked.
  auto it = std::lower_bound(std::begin(kKeywords), std::end(kKeywords), upper,
                             [](const char* a, const std::string& b) { return std::strcmp(a, b.c_str()) < 0; });
  return it != std::end(kKeywords) && upper == *it;
}

std::vector<TPLToken> PL_Tokenize(const std::string& t, bool hostNames, const std::vector<std::string>* keywords) {
  auto reserved = [keywords](const std::string& upper) {
    return keywords ? std::binary_search(keywords->begin(), keywords->end(), upper) : PL_IsKeyword(upper);
  };
  std::vector<TPLToken> out;
  size_t i = 0, n = t.size();
  auto bad = [&](size_t at) {
    TPLToken k;
    k.kind = PT_Bad;
    k.offset = at;
    out.push_back(k);
    return out;
  };
  while (true) {
    while (i < n) {
      if (PL_IsSpace(t[i])) {
        ++i;
      } else if (t[i] == '{') {
        // Comments do not nest: the first closing brace ends this one.
        size_t j = t.find('}', i);
        if (j == std::string::npos) return bad(i);
        i = j + 1;
      } else if (t[i] == '(' && i + 1 < n && t[i + 1] == '*') {
        // Searching from i + 2 keeps the opener's star from also closing the comment, so (*) stays
        // open.
        size_t j = t.find("*)", i + 2);
        if (j == std::string::npos) return bad(i);
        i = j + 2;
      } else if (t[i] == '/' && i + 1 < n && t[i + 1] == '/') {
        while (i < n && t[i] != '\n') ++i;
      } else {
        break;
      }
    }
    TPLToken k;
    k.offset = i;
    if (i >= n) {
      out.push_back(k);
      return out;
    }
    char c = t[i];
    if (IsIdentStart(c) || (hostNames && c == '!' && i + 1 < n && IsIdentStart(t[i + 1]))) {
      size_t s = i++;
      while (i < n && (IsIdentStart(t[i]) || IsDigit(t[i]))) ++i;
      k.spelling = t.substr(s, i - s);
      k.text = PL_UpperCase(k.spelling);
      k.kind = reserved(k.text) ? PT_Keyword : PT_Ident;
    } else if (IsDigit(c) || (c == '$' && i + 1 < n && IsHex(t[i + 1]))) {
      size_t s = i;
      if (c == '$') {
        ++i;
        uint64_t v = 0;
        while (i < n && IsHex(t[i])) {
          int d = IsDigit(t[i]) ? t[i] - '0' : (t[i] | 32) - 'a' + 10;
          // With the top hex digit already set, another shift would lose bits: sixteen F digits
          // pass, a seventeenth is refused.
          if (v >> 60) return bad(s);
          v = v * 16 + d;
          ++i;
        }
        k.kind = PT_Int;
        k.intValue = v;
      } else {
        while (i < n && IsDigit(t[i])) ++i;
        bool real = false;
        // A dot needs a digit after it, so 1..5 reads as 1, the range symbol and 5.
        if (i + 1 < n && t[i] == '.' && IsDigit(t[i + 1])) {
          real = true;
          ++i;
          while (i < n && IsDigit(t[i])) ++i;
        }
        if (i < n && (t[i] == 'e' || t[i] == 'E')) {
          size_t e = i + 1;
          if (e < n && (t[e] == '+' || t[e] == '-')) ++e;
          // Without digits the exponent is not taken: 2e gives the integer 2, then the identifier
          // E.
          if (e < n && IsDigit(t[e])) {
            real = true;
            i = e;
            while (i < n && IsDigit(t[i])) ++i;
          }
        }
        std::string num = t.substr(s, i - s);
        if (real) {
          k.kind = PT_Real;
          k.realValue = std::strtod(num.c_str(), nullptr);
          // Parsed from the text again, since widening realValue would keep its rounding to
          // double.
          k.realExact = std::strtold(num.c_str(), nullptr);
        } else {
          k.kind = PT_Int;
          // Nineteen digits always fit in 64 unsigned bits, so the conversion cannot overflow
          // before the signed limit is tested; leading zeros count towards the nineteen.
          if (num.size() > 19) return bad(s);
          k.intValue = std::strtoull(num.c_str(), nullptr, 10);
          if (k.intValue > 0x7FFFFFFFFFFFFFFFull) return bad(s);
        }
      }
      k.spelling = t.substr(s, i - s);
    } else if (c == '\'' || c == '#') {
      k.kind = PT_String;
      // Adjacent quoted runs and character codes join into one token: 'a'#66'c' gives aBc.
      while (i < n && (t[i] == '\'' || t[i] == '#')) {
        if (t[i] == '#') {
          ++i;
          uint64_t v = 0;
          size_t s = i;
          if (i < n && t[i] == '$') {
            ++i;
            while (i < n && IsHex(t[i]) && i - s < 6) v = v * 16 + (IsDigit(t[i]) ? t[i] - '0' : (t[i] | 32) - 'a' + 10), ++i;
          } else {
            while (i < n && IsDigit(t[i]) && i - s < 6) v = v * 10 + (t[i] - '0'), ++i;
          }
          if (i == s || v > 255) return bad(k.offset);
          k.text += static_cast<char>(v);
        } else {
          ++i;
          while (true) {
            if (i >= n || t[i] == '\n') return bad(k.offset);
            if (t[i] == '\'') {
              // A doubled quote stands for one quote, so 'it''s' holds it's.
              if (i + 1 < n && t[i + 1] == '\'') {
                k.text += '\'';
                i += 2;
                continue;
              }
              ++i;
              break;
            }
            k.text += t[i++];
          }
        }
      }
    } else {
      static const char* const two[] = {":=", "<=", ">=", "<>", ".."};
      k.kind = PT_Symbol;
      // Pairs are tried before single characters, so <= is not split into < and =.
      for (const char* s : two)
        if (i + 1 < n && t[i] == s[0] && t[i + 1] == s[1]) k.text = s;
      if (k.text.empty()) {
        if (!std::strchr("+-*/=<>()[],;:.^@", c)) return bad(i);
        k.text = std::string(1, c);
      }
      i += k.text.size();
    }
    out.push_back(std::move(k));
  }
}
