// The script overlay: the drawer scripts paint on and its script class.
#pragma once

class TPLCompiler;
class TPLExec;
class TPSKurnRuntimeClassImporter;

// The drawer's items gone (a new game or map); nothing without a drawer.
void PS_ClearOverlay();
// The class TOverlay and the object Overlay, for every script.
void PS_DeclareOverlayClass(TPLCompiler& compiler);
void PS_BindOverlayClass(TPSKurnRuntimeClassImporter& importer);
// Sets Overlay in a loaded program.
void PS_SetOverlayVariable(TPLExec& exec);
