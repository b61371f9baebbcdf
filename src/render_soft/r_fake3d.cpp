#include "render_soft/r_fake3d.h"

#include "render_soft/core/r_view.h"
#include "render_soft/r_masked.h"

double R_Fake3DZoomFactor(const player_t*) { return 1.0; }
void R_InitFake3D() {}
void R_ShutDownFake3D() {}
void R_Fake3DRequestTable(const player_t*) {}
void R_Fake3DWaitTable() {}
void R_Fake3DSetupClip() { R_SetSpriteClipLimits(-1, viewheight); }
void R_Fake3DStretchRows() {}
