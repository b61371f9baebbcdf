// The script preprocessor: conditional directives and include files, folded
// into one text whose every offset maps back to file, row and column.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scripting/lang/pl_message.h"

inline constexpr size_t PL_MaxSourceBytes = 4 * 1024 * 1024;
inline constexpr int PL_MaxIncludeDepth = 32;

// Returns the text of an include file; an empty text counts as missing.
using TPLIncludeReader = std::function<std::string(const std::string& name)>;

class TPLPreprocessor {
 public:
  std::set<std::string> defines;  // upper case
  TPLIncludeReader include;

  void Define(const std::string& name);
  // Folds the main text and its includes into `out`; false with `error` set
  // on a fault.
  bool Run(const std::string& text, const std::string& fileName, std::string& out, TPLMessage& error);
  // The source place of an offset into the last output.
  TPLSourcePos Locate(size_t offset) const;

 private:
  struct TSegment {
    size_t outStart;
    size_t file;      // index into files_
    size_t srcStart;  // offset into that file's text
  };
  struct TFile {
    std::string name;
    std::string text;
  };
  std::vector<TFile> files_;
  std::vector<TSegment> segments_;
  std::vector<std::string> stack_;  // include chain, for cycles

  bool Fold(size_t file, std::string& out, TPLMessage& error, int depth);
  TPLSourcePos PosIn(size_t file, size_t offset) const;
  bool Fail(size_t file, size_t offset, const std::string& text, TPLMessage& error) const;
};
