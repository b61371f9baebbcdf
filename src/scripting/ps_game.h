// The game unit PS_GAME: its objects, classes, constants and functions.
#pragma once

class TPLCompiler;
class TPLExec;
class TProcedureList;
class TPSKurnRuntimeClassImporter;

void PS_InitGameObjects();
void PS_ShutDownGameObjects();
// The functions of PS_GAME.
void PS_AddGameProcedures(TProcedureList& list);
// The game classes and their predeclared objects, for every script.
void PS_RegisterGameClasses(TPLCompiler& compiler);
void PS_RegisterGameRuntimeClasses(TPSKurnRuntimeClassImporter& importer);
// Sets the predeclared game objects of a loaded program.
void PS_BindGameGlobals(TPLExec& exec);
// The game-domain constants of SYSTEM.
void PS_DeclareGameConstants(TPLCompiler& compiler);
