/*
 * Folds a script and its includes into one text, dropping directives and untaken branches. Run
 * resets the state of the last run and starts Fold on the main file; Fold copies ordinary text in
 * runs and calls itself for each include, appending to the same output. Each copied run leaves a
 * segment that ties its place in the output to its place in a file. Locate reads those segments
 * backwards, so it answers for the latest Run only, and the file texts are kept for it.
 */
#include "scripting/lang/pl_preproc.h"

#include <algorithm>

#include "scripting/lang/pl_text.h"

// Names are stored in upper case because Fold compares them that way. Run does not clear the set,
// so call this before Run.
void TPLPreprocessor::Define(const std::string& name) { defines.insert(PL_UpperCase(name)); }

bool TPLPreprocessor::Run(const std::string& text, const std::string& fileName, std::string& out,
                          TPLMessage& error) {
  files_.clear();
  segments_.clear();
  stack_.clear();
  out.clear();
  files_.push_back({fileName, text});
  // The main file opens the include chain, so an include that names it counts as recursion.
  stack_.push_back(PL_UpperCase(fileName));
  return Fold(0, out, error, 0);
}

TPLSourcePos TPLPreprocessor::PosIn(size_t file, size_t offset) const {
  const std::string& t = files_[file].text;
  TPLSourcePos pos;
  pos.file = files_[file].name;
  // An offset beyond the text is clamped to its end, so a place just past the last character can
  // still be reported.
  offset = std::min(offset, t.size());
  for (size_t i = 0; i < offset; ++i) {
    if (t[i] == '\n') {
      ++pos.row;
      pos.col = 1;
    } else {
      ++pos.col;
    }
  }
  return pos;
}

TPLSourcePos TPLPreprocessor::Locate(size_t offset) const {
  if (segments_.empty()) return files_.empty() ? TPLSourcePos{} : PosIn(0, 0);
  // Finds the first segment that starts after the offset and steps back to the one holding it.
  // With segments starting at 0 and 10, offset 12 falls in the second, two bytes past its
  // srcStart.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), offset,
                             [](size_t off, const TSegment& s) { return off < s.outStart; });
  if (it != segments_.begin()) --it;
  return PosIn(it->file, it->srcStart + (offset - std::min(offset, it->outStart)));
}

bool TPLPreprocessor::Fail(size_t file, size_t offset, const std::string& text, TPLMessage& error) const {
  TPLSourcePos pos = PosIn(file, offset);
  error = {TPLMessageKind::Error, pos.file, pos.row, pos.col, text};
  return false;
}

namespace {

// The end of a run of ordinary text that carries no directive: strings and
// comments pass through whole.
size_t SkipLexeme(const std::string& t, size_t i) {
  char c = t[i];
  if (c == '\'') {
    // A doubled quote needs no case of its own: 'it''s' passes as two strings side by side.
    size_t j = t.find('\'', i + 1);
    return j == std::string::npos ? t.size() : j + 1;
  }
  if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
    size_t j = t.find('\n', i);
    return j == std::string::npos ? t.size() : j;
  }
  if (c == '(' && i + 1 < t.size() && t[i + 1] == '*') {
    // The search starts after the star, so the opening of "(*)" is not taken for its own end.
    size_t j = t.find("*)", i + 2);
    return j == std::string::npos ? t.size() : j + 2;
  }
  if (c == '{') {
    size_t j = t.find('}', i + 1);
    return j == std::string::npos ? t.size() : j + 1;
  }
  return i + 1;
}

}  // namespace

bool TPLPreprocessor::Fold(size_t file, std::string& out, TPLMessage& error, int depth) {
  // One entry per open {$IFDEF}: whether its branch is taken, and whether the
  // enclosing text was active.
  struct TCond {
    bool taken;
    bool outer;
    bool sawElse;
    size_t at;
  };
  std::vector<TCond> conds;
  // Looking at the innermost entry is enough, because its outer flag already sums up the
  // conditions around it.
  auto active = [&] { return conds.empty() || (conds.back().taken && conds.back().outer); };
  size_t i = 0;
  size_t runStart = 0;
  auto flush = [&](size_t end) {
    if (end > runStart && active()) {
      segments_.push_back({out.size(), file, runStart});
      out.append(files_[file].text, runStart, end - runStart);
    }
  };
  while (i < files_[file].text.size()) {
    // Fetched anew on each pass: an include grows files_, which may move its elements and leave an
    // older reference dangling.
    const std::string& t = files_[file].text;
    if (!(t[i] == '{' && i + 1 < t.size() && t[i + 1] == '$')) {
      i = SkipLexeme(t, i);
      continue;
    }
    size_t close = t.find('}', i);
    if (close == std::string::npos) return Fail(file, i, "Unterminated directive", error);
    // The text before the directive must go out now, while the state it was read under still
    // holds.
    flush(i);
    size_t at = i;
    std::string body = t.substr(i + 2, close - i - 2);
    i = close + 1;
    runStart = i;
    size_t sp = 0;
    while (sp < body.size() && !PL_IsSpace(body[sp])) ++sp;
    std::string name = PL_UpperCase(body.substr(0, sp));
    std::string arg = PL_Trim(body.substr(sp));
    // Only the first word counts as the symbol, so {$IFDEF Foo bar} tests FOO.
    std::string word = PL_UpperCase(arg.substr(0, arg.find_first_of(" \t\r\n")));
    if (name == "IFDEF" || name == "IFNDEF") {
      bool has = defines.count(word) != 0;
      // Conditions inside skipped text are pushed too, so that their {$ELSE} and {$ENDIF} pair up;
      // active() is taken before the push and so describes the enclosing text.
      conds.push_back({name == "IFDEF" ? has : !has, active(), false, at});
    } else if (name == "ELSE") {
      if (conds.empty() || conds.back().sawElse) return Fail(file, at, "Unexpected {$ELSE}", error);
      // Only taken flips. With outer false, both branches stay skipped.
      conds.back().taken = !conds.back().taken;
      conds.back().sawElse = true;
    } else if (name == "ENDIF") {
      if (conds.empty()) return Fail(file, at, "Unexpected {$ENDIF}", error);
      conds.pop_back();
    } else if (!active()) {
      // In skipped text, symbols stay unchanged and includes are not read.
      continue;
    } else if (name == "DEFINE") {
      defines.insert(word);
    } else if (name == "UNDEF") {
      defines.erase(word);
    } else if (name == "I" || name == "INCLUDE") {
      std::string incName = arg;
      if (incName.size() >= 2 && incName.front() == '\'' && incName.back() == '\'')
        incName = incName.substr(1, incName.size() - 2);
      std::string key = PL_UpperCase(incName);
      if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
        return Fail(file, at, "Recursive include of '" + incName + "'", error);
      // The main text has depth 0, so includes may nest 32 deep. This also ends a cycle whose file
      // names are spelled differently each time.
      if (depth + 1 > PL_MaxIncludeDepth) return Fail(file, at, "Include nesting too deep", error);
      std::string text = include ? include(incName) : std::string();
      if (text.empty()) return Fail(file, at, "Unable to find file '" + incName + "'", error);
      files_.push_back({incName, std::move(text)});
      stack_.push_back(key);
      // The included text lands between the runs around the directive. Symbols it defines stay
      // defined afterwards, but its conditionals must close within the file, since conds is local
      // to each call.
      if (!Fold(files_.size() - 1, out, error, depth + 1)) return false;
      stack_.pop_back();
    }
    if (out.size() > PL_MaxSourceBytes) return Fail(file, at, "Source text too large", error);
  }
  flush(files_[file].text.size());
  // Reports the innermost condition still open, at the place of its directive.
  if (!conds.empty()) return Fail(file, conds.back().at, "Missing {$ENDIF}", error);
  if (out.size() > PL_MaxSourceBytes) return Fail(file, 0, "Source text too large", error);
  return true;
}
