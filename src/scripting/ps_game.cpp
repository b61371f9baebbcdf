// No game classes or functions yet: the game unit is empty.
#include "scripting/ps_game.h"

void PS_InitGameObjects() {}
void PS_ShutDownGameObjects() {}
void PS_AddGameProcedures(TProcedureList&) {}
void PS_RegisterGameClasses(TPLCompiler&) {}
void PS_RegisterGameRuntimeClasses(TPSKurnRuntimeClassImporter&) {}
void PS_BindGameGlobals(TPLExec&) {}
void PS_DeclareGameConstants(TPLCompiler&) {}
