// No events yet: nothing links and every procedure passes.
#include "scripting/ps_events.h"

void TScriptEvents::Clear() {}
void TScriptEvents::LinkEvents() {}
bool PS_CheckEventDeclaration(const TPLExportInfo&, TPLCompiler&) { return true; }
