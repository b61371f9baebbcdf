#include "render_soft/core/r_renderhooks.h"

TRenderHooks R_RenderHooks;

void R_HookNetUpdate() {
  if (R_RenderHooks.NetUpdate) R_RenderHooks.NetUpdate();
}
