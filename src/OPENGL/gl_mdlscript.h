// Model scripts: a Pascal-dialect text compiled with the model language's
// own reserved words and its one unit SYSTEM, run once; its GL procedures
// record into the current model loader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scripting/ps_units.h"

class TPLCompiler;

// The native routines of SYSTEM with their declarations.
class TMDLProcedureList : public TProcedureList {
 public:
  TMDLProcedureList() : TProcedureList("SYSTEM") {}
  // Declares every entry; keeps the name the compiler registered for each.
  bool RegisterDeclarations(TPLCompiler& compiler) { return RegisterCompileTime(compiler); }
  void RegisterProcedures(TPLExec& exec) const { RegisterRunTime(exec); }
};

// Built at the start of each MDL_ExecuteScript, freed at its end.
extern std::unique_ptr<TMDLProcedureList> mdl_procedurelist;
void MDL_InitProcedureList();
void MDL_FreeProcedureList();

// Sorted; MODEL opens the program heading.
extern const std::vector<std::string> mdl_keywords;

// Steps a script's run may take.
extern uint64_t mdl_steplimit;

// SYSTEM declares the types, constants and routines and answers true;
// every other unit is refused.
bool MDL_ScriptOnUses(TPLCompiler& compiler, const std::string& unit);

// Compiles and runs the text once. False when it does not compile (each
// message a warning with its character position) or does not load; a run
// that stops with a script error still answers true.
bool MDL_ExecuteScript(const std::string& text);
