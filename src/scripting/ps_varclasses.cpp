// No variable classes yet: scripts reach the stores through nothing.
#include "scripting/ps_globals.h"

void PS_RegisterVariableClasses(TPLCompiler&) {}
void PS_RegisterVariableRuntimeClasses(TPSKurnRuntimeClassImporter&) {}
void PS_BindVariableGlobals(TPLExec&) {}
