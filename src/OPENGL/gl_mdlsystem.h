// The unit SYSTEM of model scripts: its types and constants, and its 68
// routines (output, numbers, the standard maths, and the GL procedures that
// record into the model loader).
#pragma once

#include <string>
#include <vector>

#include "scripting/lang/pl_exec.h"

class TPLCompiler;
class TProcedureList;

// Like the script Format; a format its arguments do not fit comes back
// unchanged, without a message.
std::string MDL_Format(const std::string& fmt, const std::vector<TPLConstItem>& args);

void MDL_DeclareSystemTypes(TPLCompiler& compiler);
// In registration order.
void MDL_AddSystemProcedures(TProcedureList& list);
