#include "scripting/ps_main.h"

// No script compiler yet: nothing to compile.
void PS_Init() {}
void PS_CompileAllScripts() {}
void PS_ShutDown() {}
void PS_NewWorld() {}
void PS_NewMap() {}
void PS_DrawOverlay() {}
