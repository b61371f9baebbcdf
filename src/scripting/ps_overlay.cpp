// No overlay drawer yet: scripts see no Overlay.
#include "scripting/ps_overlay.h"

void PS_InitOverlay() {}
void PS_ShutDownOverlay() {}
void PS_ClearOverlay() {}
void PS_DeclareOverlayClass(TPLCompiler&) {}
void PS_BindOverlayClass(TPSKurnRuntimeClassImporter&) {}
void PS_SetOverlayVariable(TPLExec&) {}
