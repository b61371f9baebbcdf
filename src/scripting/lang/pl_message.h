// A compiler or preprocessor message and its printed form.
#pragma once

#include <string>

enum class TPLMessageKind { Error, Warning, Hint };

struct TPLMessage {
  TPLMessageKind kind = TPLMessageKind::Error;
  std::string file;  // empty for the main text
  int row = 0;
  int col = 0;
  std::string text;

  // "[Error] file(row:col): text"
  std::string ToString() const;
};

// A place in one of the source texts.
struct TPLSourcePos {
  std::string file;
  int row = 1;
  int col = 1;
};
