#include "scripting/ps_main.h"

#include "scripting/ps_globals.h"

// No script compiler yet: nothing to compile.
void PS_Init() { PS_InitGlobals(); }
void PS_CompileAllScripts() {}
void PS_ShutDown() { PS_ShutDownGlobals(); }
void PS_AddSourceScript(std::string_view, std::string_view, int32_t) {}
void PS_AddCompiledScript(std::string_view, std::string_view) {}
void PS_NewWorld() {
  if (WorldVariables) WorldVariables->Clear();
  PS_NewMap();
}
void PS_NewMap() {
  if (MapVariables) MapVariables->Clear();
}
void PS_DrawOverlay() {}
