#include "scripting/ps_main.h"

#include "world/p_scriptvars.h"

// No script compiler yet: nothing to compile.
void PS_Init() {}
void PS_CompileAllScripts() {}
void PS_ShutDown() {}
void PS_AddSourceScript(std::string_view, std::string_view, int32_t) {}
void PS_AddCompiledScript(std::string_view, std::string_view) {}
void PS_NewWorld() {
  WorldVariables.Clear();
  MapVariables.Clear();
}
void PS_NewMap() { MapVariables.Clear(); }
void PS_DrawOverlay() {}
