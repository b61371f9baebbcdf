// The script units: named lists of native declarations, declared to the
// compiler for the units a script uses and registered with an executor for
// the units a compiled script lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/lang/pl_exec.h"

class TPLCompiler;

struct TProcedureItem {
  TPLNative Proc;
  std::string Decl;         // trimmed, ending with ';'
  std::string RunTimeName;  // empty until a compiler first declared it
  std::string Signature;    // what the executor binds with RunTimeName
  std::string ResultClass;  // a script class the procedure returns, or empty
};

class TProcedureList {
 public:
  explicit TProcedureList(std::string_view name) : Name(name) {}
  virtual ~TProcedureList() = default;

  virtual void Add(std::string_view decl, TPLNative proc);
  virtual void AddClassResult(std::string_view decl, std::string_view resultclass, TPLNative proc);
  // Declares every item; learns each item's binding name and signature.
  virtual bool RegisterCompileTime(TPLCompiler& compiler);
  // Binds every item whose declaration a compiler has read, whichever
  // compilation that was.
  virtual void RegisterRunTime(TPLExec& exec) const;

  int32_t Count() const { return static_cast<int32_t>(Items.size()); }

  std::string Name;
  std::vector<TProcedureItem> Items;
};

// The four units in the table order: PS_FIXED, PS_GAME, PS_OVERLAY, SYSTEM.
void PS_InitProcedureLists();
void PS_FreeProcedureLists();
// The unit of that name (any letter case); nil when the table lacks it.
TProcedureList* PS_FindProcedureList(std::string_view name);
// The table in its order; empty before PS_InitProcedureLists.
const std::vector<std::unique_ptr<TProcedureList>>& PS_ProcedureLists();

// The compiler's uses callback: declares the unit `name` (upper case) and
// appends it to `used`; a unit already in `used` is granted without more.
bool PS_ScriptOnUses(TPLCompiler& compiler, const std::string& name, std::vector<std::string>& used);
// What every script sees with SYSTEM: classes, types, objects, constants.
bool PS_DeclareSystemUnit(TPLCompiler& compiler);
