// The script compiler: one text (after the preprocessor) into bytecode. The
// host declares natives, types and constants from declaration texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scripting/lang/pl_message.h"
#include "scripting/lang/pl_preproc.h"
#include "scripting/lang/pl_program.h"

inline constexpr int PL_MaxNesting = 256;

// What the export check sees of one script procedure.
struct TPLExportInfo {
  std::string name;  // upper case
  uint8_t resultBase = 0;  // 0 for a procedure
  std::vector<uint8_t> modes;
  std::vector<uint8_t> bases;
  TPLSourcePos pos;
};

class TPLCompiler;

struct TPLCompileOptions {
  std::vector<std::string> defines;
  TPLIncludeReader include;
  // Declares a used unit (upper case, SYSTEM first); false when unknown.
  std::function<bool(const std::string& unit, TPLCompiler& compiler)> uses;
  // Checks a script procedure; false (with a message added) refuses it.
  std::function<bool(const TPLExportInfo& info, TPLCompiler& compiler)> exportCheck;
  // Adjusts a message's place.
  std::function<void(TPLSourcePos& pos)> lineInfo;
  // Reserved words of this compiler, upper case and sorted; empty: the
  // language's own. The heading word opens the program's optional heading
  // and must be one of them.
  std::vector<std::string> keywords;
  std::string heading = "PROGRAM";
};

class TPLCompiler {
 public:
  TPLCompiler();
  ~TPLCompiler();
  TPLCompiler(const TPLCompiler&) = delete;
  TPLCompiler& operator=(const TPLCompiler&) = delete;

  TPLCompileOptions options;

  // Inside the uses callback (or before compiling): declarations in the
  // language, e.g. "procedure Writeln(const s: string);", "type T = array
  // of Integer;", "const Max = 10;". False with a message on a fault.
  bool Declare(const std::string& text);
  // The name and signature the executor binds the native declared last in
  // this compilation; false when none was.
  bool LastNative(TPLImport& out) const;
  // Natives declared outside a uses callback stay for every compilation.
  bool Compile(const std::string& source, std::vector<uint8_t>& bytecode);
  const std::vector<TPLMessage>& Messages() const { return messages_; }
  std::string MessageText() const;
  void AddMessage(TPLMessageKind kind, const std::string& text);
  // A message with its own place (a host check's).
  void AddMessage(const TPLMessage& message) { messages_.push_back(message); }
  // The used units in the order they were granted.
  const std::vector<std::string>& UsedUnits() const { return usedUnits_; }

  struct TImpl;

 private:
  std::unique_ptr<TImpl> impl_;
  std::vector<TPLMessage> messages_;
  std::vector<std::string> usedUnits_;
  std::vector<std::string> hostDecls_;
};
