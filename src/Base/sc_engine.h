// The tokenizer every text-definition parser reads through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/i_error.h"

class TDStrings;
class TDStringList;

// Splits a text into tokens separated by blanks, control characters and ( ) , { },
// skips "//" comments, reads "..." as one token, counts lines and bracket depths.
// Problems are warnings followed by a listing of the lines around them; none
// stops the parse.
class TScriptEngine {
 public:
  static constexpr size_t kTokenCapacity = 1024;  // 1023 characters and a zero

  explicit TScriptEngine(std::string_view text = {});
  virtual ~TScriptEngine();
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  // A new engine over the whole file (name through the path policy); nullptr with
  // a warning when the file cannot be read.
  static std::unique_ptr<TScriptEngine> CreateFromFile(std::string_view name);

  // Copies the text and starts over at line 1; the bracket depths stay.
  virtual void SetText(std::string_view text);
  // Replaces the text with the file's; false with a warning when it cannot be read.
  bool SetTextFromFile(std::string_view name);
  // Drops the text.
  void Reset();

  bool GetString();
  bool MustGetString();
  bool GetInteger();
  bool MustGetInteger();
  bool GetLongWord();
  bool MustGetLongWord();
  bool GetFloat();
  bool MustGetFloat();
  // The next read returns the current token again (one token deep).
  void UnGet() { unget_ = true; }

  // The token, or the value of the alias it names.
  std::string CurrentToken() const;
  // The token as read, aliases not applied.
  std::string_view RawToken() const { return std::string_view(token_, token_length_); }
  bool MatchString(std::string_view word) const;
  bool Compare(std::string_view word) const { return MatchString(word); }
  // First entry equal to CurrentToken without regard to case, or -1.
  int32_t IndexInList(const TDStrings& list) const;

  void AddIgnoreToken(std::string_view word);
  void AddAlias(std::string_view name, std::string_view value);
  void ClearAliases();

  // The tokens up to the end of the current line; the token that starts the next
  // line is given back.
  std::string GetStringEOL();
  std::string GetStringEOLQuoted();
  std::unique_ptr<TDStringList> GetTokensEOL();
  // The raw characters up to the end of the line, line ends left out.
  std::string GetRawLine();
  // The raw characters after the one that ended the token, up to the line
  // end; empty, with nothing consumed, when the token ended its line or a
  // "//" comment follows it.
  std::string GetLineRest();

  void ScriptError(std::string_view message) const;
  template <class... A>
  void ScriptErrorFmt(std::string_view fmt, const A&... args) const {
    ScriptError(FormatText(fmt, args...));
  }
  // Lines line-n-1 .. line+n-1 (0-based) between rules, line-1 marked " *** ".
  void PrintScriptLines(int32_t line, int32_t n) const;

  int32_t Line() const { return line_; }
  bool AtEnd() const { return end_; }
  bool Crossed() const { return crossed_; }
  int32_t BraceDepth() const { return brace_depth_; }
  int32_t ParenthesisDepth() const { return paren_depth_; }
  int32_t Number() const { return number_; }
  uint32_t LongWord() const { return long_word_; }
  float Float() const { return float_; }

 private:
  template <class Join>
  void ReadLineTokens(Join join);
  bool ReadToken();
  void SkipSeparators();
  void CloseDepth(int32_t& depth, const char* message);
  void WarnWithListing(const std::string& message) const;
  bool Ignored() const;

  std::string text_;
  size_t position_ = 0;
  int32_t line_ = 1;
  bool end_ = false;
  bool crossed_ = false;
  int32_t brace_depth_ = 0;
  int32_t paren_depth_ = 0;
  char token_[kTokenCapacity] = {};
  size_t token_length_ = 0;
  int32_t number_ = 0;
  uint32_t long_word_ = 0;
  float float_ = 0;
  bool unget_ = false;
  std::unique_ptr<TDStringList> ignore_;
  std::unique_ptr<TDStringList> aliases_;
};
