/*
 * Compiles a model script and runs it straight away, keeping one list of native routines alive
 * across both steps. MDL_ExecuteScript builds the list, Compile declares its entries when the
 * script asks for SYSTEM, and Run binds them to the executor. Both steps need the same list,
 * because the names registered while compiling are kept in it for the run.
 */
#include "OPENGL/gl_mdlscript.h"

#include <algorithm>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "OPENGL/gl_mdlsystem.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"

std::unique_ptr<TMDLProcedureList> mdl_procedurelist;

const std::vector<std::string> mdl_keywords = {
    "AND",  "ARRAY", "AS",     "BEGIN", "CASE",  "CHR",       "CONST",  "DIV",   "DO",   "DOWNTO", "ELSE", "END",
    "EXCEPT", "EXIT", "FINALLY", "FOR", "FORWARD", "FUNCTION", "GOTO",  "IF",    "IN",   "IS",     "LABEL", "MOD",
    "MODEL", "NIL",  "NOT",    "OF",    "OR",    "ORD",       "OUT",    "PROCEDURE", "RECORD", "REPEAT", "SET", "SHL",
    "SHR",  "THEN",  "TO",     "TRY",   "TYPE",  "UNIT",      "UNTIL",  "USES",  "VAR",  "WHILE",  "WITH", "XOR"};

uint64_t mdl_steplimit = PL_DefaultStepLimit;

void MDL_InitProcedureList() {
  mdl_procedurelist = std::make_unique<TMDLProcedureList>();
  MDL_AddSystemProcedures(*mdl_procedurelist);
}

void MDL_FreeProcedureList() { mdl_procedurelist.reset(); }

bool MDL_ScriptOnUses(TPLCompiler& compiler, const std::string& unit) {
  if (unit != "SYSTEM") return false;
  // Types go in first, since the routine declarations that follow use names such as TIntegerArray
  // and GLenum.
  MDL_DeclareSystemTypes(compiler);
  if (mdl_procedurelist) mdl_procedurelist->RegisterDeclarations(compiler);
  return true;
}

namespace {

// A message's place as a character position in the text, 0 for the first.
int32_t MessagePosition(const std::string& text, const TPLMessage& message) {
  if (message.row < 1) return 0;
  size_t at = 0;
  // Rows and columns count from 1. In a text of two lines, "ab" and "cd", row 2 column 2 moves
  // past the line break to offset 3, then adds 1 and gives 4, the "d".
  for (int32_t row = 1; row < message.row && at < text.size(); row++) {
    const size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  at += static_cast<size_t>(std::max(message.col, 1) - 1);
  // A place beyond the end of the text is pulled back to the text's length.
  return static_cast<int32_t>(std::min(at, text.size()));
}

bool Compile(const std::string& text, std::vector<uint8_t>& code) {
  TPLCompiler compiler;
  compiler.options.keywords = mdl_keywords;
  compiler.options.heading = "MODEL";
  compiler.options.uses = [](const std::string& unit, TPLCompiler& c) { return MDL_ScriptOnUses(c, unit); };
  if (compiler.Compile(text, code)) return true;
  for (const TPLMessage& m : compiler.Messages())
    I_Warning("MDL_ExecuteScript(): Pos: %.*d, \"%s\"\r\n", 6, MessagePosition(text, m), m.text);
  return false;
}

bool Run(const std::vector<uint8_t>& code) {
  TPLExec exec;
  exec.stepLimit = mdl_steplimit;
  mdl_procedurelist->RegisterProcedures(exec);
  if (!exec.Load(code)) {
    I_Warning("MDL_ExecuteScript(): Can not run script, internal error!");
    return false;
  }
  ConsolePrint("Running...\r\n");
  exec.RunMain();
  return true;
}

}  // namespace

bool MDL_ExecuteScript(const std::string& text) {
  MDL_InitProcedureList();
  std::vector<uint8_t> code;
  bool result = Compile(text, code);
  if (result) {
    ConsolePrint("Compile successful\r\n");
    result = Run(code);
  }
  // Freed after Run, which takes its natives from this list.
  MDL_FreeProcedureList();
  if (result) ConsolePrint("Done\r\n");
  return result;
}
