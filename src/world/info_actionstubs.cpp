// The actions whose work is not written yet: each does nothing. An action
// leaves this file for its own unit when it is built.
#include "world/info_actions.h"

void A_ScreamAndUnblock(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayClear(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawPatch(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawPatchStretched(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawPixel(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawRect(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawLine(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawText(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawLeftText(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawRightText(mobj_t*, player_t*, pspdef_t*) {}
void A_OverlayDrawCenterText(mobj_t*, player_t*, pspdef_t*) {}
