// The game's compiler, executor and class importer over the script language,
// and the compiled-script format: "QZPS", version, the header text naming
// the game and the units the script used, then the bytecode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"

inline constexpr int32_t PS_CompiledVersion = 103;
inline constexpr const char* PS_GameName = "Tarno";

// The class members every executor binds: the objects' constructors,
// methods and property helpers by name.
class TPSKurnRuntimeClassImporter {
 public:
  TPSKurnRuntimeClassImporter();
  virtual ~TPSKurnRuntimeClassImporter() = default;

  void Add(const std::string& name, const std::string& signature, TPLNative fn);
  void RegisterWith(TPLExec& exec) const;

 private:
  struct TBinding {
    std::string name, signature;
    TPLNative fn;
  };
  std::vector<TBinding> bindings_;
};

// The one compiler; a second while it exists is fatal.
class TKurnCompiler {
 public:
  TKurnCompiler();
  virtual ~TKurnCompiler();
  TKurnCompiler(const TKurnCompiler&) = delete;
  TKurnCompiler& operator=(const TKurnCompiler&) = delete;

  // The compiled form is built even on failure; callers use it on success.
  bool Compile(const std::string& source, std::vector<uint8_t>& compiled);
  // The last compilation's messages, each placed in the text it came from;
  // `Position` is the 1-based offset into the main source (0 when elsewhere).
  struct TMessage {
    TPLMessage message;
    int32_t Position = 0;
  };
  const std::vector<TMessage>& Messages() const { return messages_; }

  TPLCompiler Compiler;  // host declarations and the export check
  std::vector<std::string> UsedUnits;

 private:
  std::vector<TMessage> messages_;
};

// One executor: a program loaded from the compiled form.
class TKurnExec {
 public:
  explicit TKurnExec(const TPSKurnRuntimeClassImporter& importer);
  virtual ~TKurnExec() = default;

  // Refuses short or damaged data and compiled scripts of other games.
  virtual bool LoadData(const std::vector<uint8_t>& data);
  // The executor's text of its last error.
  std::string ErrorText() const { return Exec.LastError().text; }

  TPLExec Exec;
};

// What Now, Date and Time read: the level time in days (35 tics a second),
// never a clock, so scripts run alike everywhere.
double PS_ScriptClock();

// Registers the natives of one unit (or "ALL") with the executor; false,
// after a warning, for an unknown name.
bool RegisterRTLUnit(TPLExec& exec, const std::string& name);
