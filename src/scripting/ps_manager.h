// Every script of a run: actor scripts, the assembled GLOBAL program and the
// map scripts, each compiled once and loaded into its own executor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/ps_events.h"
#include "scripting/ps_kurn.h"

struct mobj_t;

struct TScriptItem {
  std::unique_ptr<TKurnExec> Exec;
  std::string Id;  // upper case
  std::optional<std::string> Source;
  std::optional<std::vector<uint8_t>> Compiled;
  bool IsGlobal = false;
  bool Loaded = false;
};

class TPSExecManager {
 public:
  TPSExecManager();
  virtual ~TPSExecManager() = default;
  TPSExecManager(const TPSExecManager&) = delete;
  TPSExecManager& operator=(const TPSExecManager&) = delete;

  virtual int32_t AddNormalSourceFile(std::string_view id, std::string_view text);
  // A part of GLOBAL; the index of the GLOBAL item.
  virtual int32_t AddGlobalSourceFile(std::string_view id, std::string_view text);
  // Kind 0 a script of its own, 1 a part of GLOBAL; -1 for any other.
  virtual int32_t AddSourceFile(std::string_view id, std::string_view text, int32_t kind);
  virtual int32_t AddCompiledFile(std::string_view id, std::vector<uint8_t> data);

  int32_t IndexOf(std::string_view id) const;
  // Compiles and loads one item once.
  void Add(int32_t index);
  void CompileAllScripts();
  bool RunScript(mobj_t* actor, int32_t index);
  void LinkScriptEvents(const std::string& mapname);

  int32_t Count() const { return static_cast<int32_t>(Items.size()); }

  std::vector<TScriptItem> Items;
  TKurnCompiler Compiler;
  TPSKurnRuntimeClassImporter ClassImporter;
  TKurnExec MapExec{ClassImporter};
  TScriptEvents Events{MapExec};
  int32_t GlobalIndex = -1;
  std::string InterfaceText, ImplementationText, InitializationText;

 private:
  int32_t Append(std::string_view caller, std::string_view id, TScriptItem item);
  bool LoadItem(TScriptItem& item);
  // Whether every global of the map executor can be stored with a save.
  bool CheckGlobals();
};

// The bytes of the archive file, found by file name (in the folder first
// when one is given); nothing when none opens.
std::optional<std::vector<uint8_t>> PS_ReadArchiveFile(const std::string& name, const std::string& folder);
// Why a global of that type cannot be saved; empty when it can.
std::string PS_CheckGlobalVariableType(const TPLProgram& program, uint32_t type);
// The warnings of a failed compilation: the numbered source, then a block
// per message.
void PS_WarnCompileFailure(std::string_view heading, const std::string& source, const TKurnCompiler& compiler);
